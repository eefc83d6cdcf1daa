#include "screens/add_lesson_screen.h"

namespace quillmere {

AddLessonScreen::AddLessonScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("addLessonScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("addLessonBody"));
    setBody(body);
}

} // namespace quillmere
