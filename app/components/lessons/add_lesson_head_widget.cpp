/*
 * Builds the lesson editor's head row: a back arrow that goes through the exit-focus-mode dialog
 * toward the lessons listing, and a bold title. The title is read once at construction from the
 * `choosenUnit` and `choosenCurriculum` state entries, so later changes to those entries do not
 * update it.
 */
#include "components/lessons/add_lesson_head_widget.h"

#include "components/common/action_button.h"
#include "components/common/screen_dialogs.h"
#include "components/lessons/lesson_entries.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/shell.h"
#include "main/theme.h"
#include "singleton/state_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quillmere {

namespace {
constexpr int titlePoints = 26;
constexpr int margin = 15;

// A missing number or grade becomes an empty text rather than failing. With number "3" and grade
// "Grade 5", adding gives "Adding new Lesson to Unit 3 of Grade 5" and editing gives "Editing a
// Unit 3 of Grade 5 Lesson".
QString headTitle(bool editing) {
    const QString number = entryText(StateKey::choosenUnit, "number").value_or(QString());
    const QString grade = entryText(StateKey::choosenCurriculum, "grade").value_or(QString());
    if (editing)
        return QStringLiteral("Editing a Unit ") + number + QStringLiteral(" of ") + grade +
               QStringLiteral(" Lesson");
    return QStringLiteral("Adding new Lesson to Unit ") + number + QStringLiteral(" of ") + grade;
}
} // namespace

AddLessonHeadWidget::AddLessonHeadWidget(Shell& shell, bool editing, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell) {
    setObjectName(QStringLiteral("addLessonHead"));
    QPushButton* back =
        createIconButton(QStringLiteral("icons/arrow_back.svg"), QStringLiteral("Back to lessons"),
                         QColor::fromRgba(theme::brown), QStringLiteral("lessonEditorBack"));
    // The dialog decides whether focus mode is left and the listing opened; a press alone does not
    // leave the editor.
    connect(back, &QPushButton::clicked, this, [this] {
        startDetached(showExitFocusModeDialog(m_shell, *this, ScreenId::LessonsListing), logUi(),
                      QStringLiteral("Leaving the lesson editor"));
    });

    auto* title = new QLabel(headTitle(editing));
    title->setObjectName(QStringLiteral("addLessonHeadTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(titlePoints, QFont::Bold));

    auto* row = new QHBoxLayout(this);
    // The margins are 15 points above and to the right, and none to the left, so the arrow sits
    // flush with the page's left edge.
    row->setContentsMargins(0, margin, margin, 0);
    row->addWidget(back);
    // The title takes all spare width, so the arrow keeps its natural size.
    row->addWidget(title, 1);
}

} // namespace quillmere
