/*
 * Frames the lesson editor: an AddLessonWidget built for the shell is the whole body.
 */
#include "screens/add_lesson_screen.h"

#include "components/lessons/add_lesson_widget.h"

namespace quillmere {

AddLessonScreen::AddLessonScreen(Shell& shell, QWidget* parent)
    : ScreenFrame(shell, parent) {
    setObjectName(QStringLiteral("addLessonScreen"));
    setBody(new AddLessonWidget(shell));
}

} // namespace quillmere
