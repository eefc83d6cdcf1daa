/*
 * Captures the lessons area: the curriculum and unit chooser before and after picking, the lesson
 * list and a card's menu, each editor step, the exit dialog, and a new lesson's empty overview
 * with its title-required message. The helpers wait for drop-downs and lesson cards to finish
 * loading and answer dialogs by button text. A choice or answer that cannot be found throws with
 * its text, which stops the run.
 */
#include "captures.h"
#include "components/common/options_list_view.h"
#include "components/documents/documents_table.h"
#include "components/documents/record_documents_section.h"
#include "components/lessons/chooser_drop_down.h"
#include "components/lessons/lesson_form_widget.h"
#include "session.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace quillmere::screenshots {

namespace {

// Waits until the drop-down has stopped loading and holds at least one entry, then returns its
// combo box. The object name doubles as the description of the wait.
QComboBox& loadedList(Session& session, const char* objectName) {
    auto& dropDown = session.find<ChooserDropDown>(objectName);
    session.waitFor([&] { return !dropDown.isLoading() && dropDown.list().count() > 0; }, objectName);
    return dropDown.list();
}

// findText matches the whole text exactly by default. A result of -1 throws instead of leaving the
// selection unchanged.
void pick(QComboBox& list, const QString& text) {
    const int index = list.findText(text);
    if (index < 0)
        throw std::runtime_error("No choice " + text.toStdString());
    list.setCurrentIndex(index);
}

// Clicks the first button in the current dialog whose text equals answer, then waits for the
// dialog to close. If no button matches, it throws.
void answerDialog(Session& session, const QString& answer) {
    session.waitForDialog(true);
    QDialog* dialog = session.shell().dialogs().current();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == answer) {
            QTest::mouseClick(button, Qt::LeftButton);
            session.waitForDialog(false);
            return;
        }
    }
    throw std::runtime_error("No answer " + answer.toStdString());
}

OptionsListView& loadedLessons(Session& session) {
    auto& cards = session.find<OptionsListView>("lessonCards");
    session.waitFor([&] { return cards.model() && cards.model()->rowCount() > 0; }, "the lessons");
    return cards;
}

} // namespace

void captureLessons(Session& session) {
    session.press("drawerLessons");
    session.waitForScreen("chooseUnitLessonsScreen");
    QComboBox& curricula = loadedList(session, "curriculumChoice");
    // The unit list loads separately from the curricula, and it is waited on so the first capture
    // shows both lists filled.
    loadedList(session, "unitChoice");
    session.capture("lessons-chooser.png");

    pick(curricula, QStringLiteral("Sunday School Curriculum > Kindergarten > Walking with God"));
    // The unit list is waited on again after the curriculum pick, since it has to load for the new
    // choice.
    QComboBox& units = loadedList(session, "unitChoice");
    pick(units, QStringLiteral("Normal Unit > Unit 1"));
    session.capture("lessons-chooser-picked.png");
    session.press("getLessonsList");
    session.waitForScreen("lessonsListingScreen");
    OptionsListView& cards = loadedLessons(session);
    session.capture("lessons-list.png");

    cards.openOptions(0);
    session.waitFor([] { return QApplication::activePopupWidget() != nullptr; }, "the options menu");
    session.capture("lessons-card-menu.png");
    for (QAction* action : QApplication::activePopupWidget()->actions()) {
        if (action->text() == QLatin1String("Edit"))
            action->trigger();
    }
    session.waitForScreen("addLessonScreen");
    auto& form = session.find<LessonFormWidget>("lessonForm");
    // The array length is stepCount, so listing more file names than there are steps fails to
    // compile.
    const std::array<const char*, LessonFormWidget::stepCount> stepFiles{
        "lesson-editor-basic-information.png", "lesson-editor-servant-preparation.png",
        "lesson-editor-lesson-preparation.png", "lesson-editor-home-activity.png",
        "lesson-editor-overview.png"};
    for (int step = 0; step < LessonFormWidget::stepCount; ++step) {
        // The step headers are named stepHeader0 upward; each press switches the form to that
        // step.
        session.press(qPrintable(QStringLiteral("stepHeader%1").arg(step)));
        // Step 3 shows the downloadables table, whose documents load on their own, so that capture
        // waits for them.
        if (step == 3) {
            const DocumentsTable& table = form.downloadables()->table();
            session.waitFor([&] { return !table.documents().empty(); }, "the lesson's documents");
        }
        session.capture(stepFiles[std::size_t(step)]);
    }

    // Remembered so the wait below can confirm the editor is no longer the top screen.
    QWidget* editor = session.top();
    session.press("lessonEditorBack");
    session.waitForDialog(true);
    session.capture("lesson-editor-exit-dialog.png");
    answerDialog(session, QStringLiteral("Sure"));
    session.waitFor(
        [&] {
            return session.top()->objectName() == QLatin1String("lessonsListingScreen") &&
                   session.top() != editor;
        },
        "the lessons after leaving the editor");
    // The cards are waited on again after returning, before the next press reaches the screen.
    loadedLessons(session);

    session.press("addNewLesson");
    session.waitForScreen("addLessonScreen");
    // Index 4 is the last step, the overview, captured while the new lesson is still empty.
    session.press("stepHeader4");
    session.capture("lesson-editor-overview-empty.png");
    // Pressing the main button with no title shows the title-required message, which is captured
    // straight away.
    session.press("lessonMainButton");
    session.capture("lesson-editor-title-required.png");
    session.press("lessonEditorBack");
    // answerDialog waits for the dialog itself, so no separate waitForDialog is needed here.
    answerDialog(session, QStringLiteral("Sure"));
    session.waitForScreen("lessonsListingScreen");
    loadedLessons(session);
}

} // namespace quillmere::screenshots
