/*
 * Builds the head row of the lessons screen: a back arrow, a title, and an "Add New Lesson"
 * button. The title joins the chosen curriculum's grade and the chosen unit's number. Back pushes
 * the units listing directly. Add runs addNewLesson as a detached coroutine: it hides the message
 * bar, awaits setFocusMode(true), then replaces the screen with the lesson form.
 */
#include "components/lessons/lessons_head_widget.h"

#include "components/common/action_button.h"
#include "components/common/screen_dialogs.h"
#include "components/lessons/lesson_entries.h"
#include "helpers/detached_task.h"
#include "helpers/log_categories.h"
#include "main/message_bar.h"
#include "main/shell.h"
#include "main/theme.h"
#include "singleton/state_keys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace quillmere {

namespace {
constexpr int titlePoints = 26;
constexpr int margin = 15;
} // namespace

LessonsHeadWidget::LessonsHeadWidget(Shell& shell, QWidget* parent)
    : QWidget(parent)
    , m_shell(shell) {
    setObjectName(QStringLiteral("lessonsHead"));
    setAutoFillBackground(true);

    QPushButton* back =
        createIconButton(QStringLiteral("icons/arrow_back.svg"), QStringLiteral("Back to units"),
                         QColor::fromRgba(theme::brown), QStringLiteral("lessonsBack"));
    connect(back, &QPushButton::clicked, this, [this] { m_shell.push(ScreenId::UnitsListing); });

    // A grade of "Grade 4" and unit number "2" give "Grade 4 - Unit 2 Lessons". A missing entry
    // leaves only its gap.
    auto* title = new QLabel(
        entryText(StateKey::choosenCurriculum, "grade").value_or(QString()) + QStringLiteral(" - Unit ") +
        entryText(StateKey::choosenUnit, "number").value_or(QString()) + QStringLiteral(" Lessons"));
    title->setObjectName(QStringLiteral("lessonsHeadTitle"));
    // Plain text, so stored values are never read as markup.
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(titlePoints, QFont::Bold));

    QPushButton* addLesson =
        createActionButton(QStringLiteral("Add New Lesson"), QStringLiteral("icons/plus.svg"),
                           ButtonLook::Brown, QStringLiteral("addNewLesson"));
    connect(addLesson, &QPushButton::clicked, this,
            [this] { startDetached(addNewLesson(), logUi(), QStringLiteral("Opening the lesson editor")); });

    auto* row = new QHBoxLayout(this);
    // No left margin, so the back arrow sits at the left edge.
    row->setContentsMargins(0, margin, margin, margin);
    row->addWidget(back);
    // The stretch of 1 gives the title all spare width, which pushes the button to the right end.
    row->addWidget(title, 1);
    row->addWidget(addLesson);
}

QCoro::Task<void> LessonsHeadWidget::addNewLesson() {
    // The widget may be destroyed while setFocusMode is awaited. The QPointer guards the use of
    // m_shell afterwards.
    const QPointer<LessonsHeadWidget> alive(this);
    m_shell.messageBar().hide();
    co_await setFocusMode(true);
    if (alive)
        m_shell.replace(ScreenId::AddLesson);
}

} // namespace quillmere
