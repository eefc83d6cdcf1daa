#include "screens/add_curriculum_screen.h"

namespace quillmere {

AddCurriculumScreen::AddCurriculumScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("addCurriculumScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("addCurriculumBody"));
    setBody(body);
}

} // namespace quillmere
