#pragma once

#include <QFont>

class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

namespace quillmere {

// The page of the sign-in and password-reset screens: the background picture over the left six tenths,
// a white panel over the right four tenths with 50 points of space at its sides. Returns the panel's
// column, which stays centred vertically whatever is added to it.
QVBoxLayout& layOutSignInPage(QWidget& page);

// The brown logo, 120 by 120 points.
QLabel* createBrownLogo();
// A text in the application's brown.
QLabel* createBrownText(const QString& text, int points, QFont::Weight weight, const QString& objectName);
// The rights notice centred at the foot of the panel's column.
QLabel* createRightsFooter();

} // namespace quillmere
