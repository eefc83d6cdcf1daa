/*
 * Drives the curricula area through a Session to take screenshots: the list, a card's options
 * menu, the add form empty and after a failed submit, the colour dialog, and the edit form with
 * its documents. Each step waits for a visible condition (a screen, popup, dialog or loaded state)
 * before capturing. leaveEditor returns to the list so the next area can start from the drawer.
 */
#include "captures.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "components/documents/documents_table.h"
#include "session.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace quillmere::screenshots {

namespace {

// Opens the options popup of the given row and triggers every action whose text equals entry. If
// no action matches, nothing is triggered and the caller's next wait is what fails.
void chooseOption(Session& session, int row, const QString& entry) {
    session.find<OptionsListView>("curriculumList").openOptions(row);
    session.waitFor([] { return QApplication::activePopupWidget() != nullptr; }, "the options menu");
    // The popup is read only after the wait, so it is the menu just opened.
    for (QAction* action : QApplication::activePopupWidget()->actions()) {
        if (action->text() == entry)
            action->trigger();
    }
}

// A capture taken before the LoadStateView reports Loaded would show the loading state instead of
// the cards.
void waitForCards(Session& session) {
    auto& states = session.find<LoadStateView>("loadStateView");
    session.waitFor([&] { return states.state() == LoadStateView::State::Loaded; }, "the curricula");
}

// Back arrow, then "Sure" in the focus-mode dialog: the list again, focus mode off.
void leaveEditor(Session& session) {
    session.press("editorBack");
    session.waitForDialog(true);
    QTest::mouseClick(&session.findInDialog<QAbstractButton>("answer0"), Qt::LeftButton);
    session.waitForScreen("curriculumsScreen");
}

} // namespace

void captureCurricula(Session& session) {
    session.press("drawerCurriculum");
    session.waitForScreen("curriculumsScreen");
    waitForCards(session);
    session.capture("curricula.png");

    // The popup is closed before the next press, so the editor captures do not show it.
    session.find<OptionsListView>("curriculumList").openOptions(1);
    session.waitFor([] { return QApplication::activePopupWidget() != nullptr; }, "the options menu");
    session.capture("curricula-card-menu.png");
    QApplication::activePopupWidget()->close();

    session.press("addNewCurriculum");
    session.waitForScreen("addCurriculumScreen");
    session.capture("curriculum-editor-add.png");
    // Submitting the empty form puts it into its validation state, which is captured straight
    // after the press.
    session.press("submitCurriculum");
    session.capture("curriculum-editor-validation.png");

    session.press("chooseCurriculumColor");
    session.waitForDialog(true);
    // A swatch is chosen before the capture so the dialog shows a selection.
    QTest::mouseClick(&session.findInDialog<QAbstractButton>("swatchff6e9dd0"), Qt::LeftButton);
    session.capture("curriculum-color-dialog.png");
    QTest::mouseClick(&session.findInDialog<QAbstractButton>("chooseColor"), Qt::LeftButton);
    // The colour is confirmed, and the dialog must close before the editor is left.
    session.waitForDialog(false);
    leaveEditor(session);

    waitForCards(session);
    chooseOption(session, 0, QStringLiteral("Edit"));
    session.waitForScreen("addCurriculumScreen");
    session.capture("curriculum-editor-edit.png");
    auto& table = session.find<DocumentsTable>("documentsTable");
    // The documents load after the screen appears. Waiting for a table that is non-empty and
    // visible keeps the capture from showing it blank.
    session.waitFor([&] { return !table.documents().empty() && table.isVisible(); },
                    "the curriculum documents");
    auto& scroll = session.find<QScrollArea>("curriculumFormScroll");
    // Scrolls to the bottom so the lower part of the form, with the documents, is in view.
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    session.capture("curriculum-editor-documents.png");
    leaveEditor(session);
}

} // namespace quillmere::screenshots
