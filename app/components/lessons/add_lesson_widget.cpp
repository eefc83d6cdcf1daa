/*
 * Stacks the editor's head above the lesson form, choosing the head's wording by whether the
 * `lesson` state entry holds a record when the screen is built.
 */
#include "components/lessons/add_lesson_widget.h"

#include "components/lessons/add_lesson_head_widget.h"
#include "components/lessons/lesson_entries.h"
#include "components/lessons/lesson_form_widget.h"
#include "singleton/state_keys.h"

#include <QVBoxLayout>

namespace quillmere {

namespace {
constexpr int headGap = 20;
}

AddLessonWidget::AddLessonWidget(Shell& shell, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("addLessonWidget"));
    // The editing flag is read here, before the form is constructed.
    auto* head = new AddLessonHeadWidget(shell, entryHoldsRecord(StateKey::lesson));
    auto* form = new LessonFormWidget(shell);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(head);
    column->addSpacing(headGap);
    // The form gets stretch 1, so it takes all the height the head and the gap leave.
    column->addWidget(form, 1);
}

} // namespace quillmere
