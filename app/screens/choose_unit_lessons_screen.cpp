/*
 * Frames unit choosing for lesson listing: a ChooseUnitLessonsWidget built for the shell is the
 * whole body.
 */
#include "screens/choose_unit_lessons_screen.h"

#include "components/lessons/choose_unit_lessons_widget.h"

namespace quillmere {

ChooseUnitLessonsScreen::ChooseUnitLessonsScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("chooseUnitLessonsScreen"));
    setBody(new ChooseUnitLessonsWidget(shell));
}

} // namespace quillmere
