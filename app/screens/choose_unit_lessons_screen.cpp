#include "screens/choose_unit_lessons_screen.h"

namespace quillmere {

ChooseUnitLessonsScreen::ChooseUnitLessonsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("chooseUnitLessonsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("chooseUnitLessonsBody"));
    setBody(body);
}

} // namespace quillmere
