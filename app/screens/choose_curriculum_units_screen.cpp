#include "screens/choose_curriculum_units_screen.h"

namespace quillmere {

ChooseCurriculumUnitsScreen::ChooseCurriculumUnitsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("chooseCurriculumUnitsScreen"));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("chooseCurriculumUnitsBody"));
    setBody(body);
}

} // namespace quillmere
