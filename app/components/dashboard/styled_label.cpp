/*
 * Creates a label with no parent, so the caller must place it in a layout or parent. Plain-text
 * format shows markup characters literally, and the colour is set through the palette's WindowText
 * role.
 */
#include "components/dashboard/styled_label.h"

#include "main/theme.h"

#include <QLabel>

namespace quillmere {

QLabel* createStyledLabel(const QString& text, int points, QFont::Weight weight, QColor colour,
                          const QString& objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme::font(points, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace quillmere
