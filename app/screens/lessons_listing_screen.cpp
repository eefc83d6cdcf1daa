#include "screens/lessons_listing_screen.h"

namespace quillmere {

LessonsListingScreen::LessonsListingScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("lessonsListingScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("lessonsListingBody"));
    setBody(body);
}

} // namespace quillmere
