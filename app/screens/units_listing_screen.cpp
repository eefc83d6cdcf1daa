#include "screens/units_listing_screen.h"

namespace quillmere {

UnitsListingScreen::UnitsListingScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("unitsListingScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("unitsListingBody"));
    setBody(body);
}

} // namespace quillmere
