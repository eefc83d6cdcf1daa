#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

namespace quillmere {

// A plain-text label in the given size, weight and colour, named for tests and assistive tools.
QLabel* createStyledLabel(const QString& text, int points, QFont::Weight weight, QColor colour,
                          const QString& objectName);

} // namespace quillmere
