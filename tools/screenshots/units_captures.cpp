/*
 * Drives the units screens in order, each step expecting the screen the previous one left. It
 * opens the chooser from the drawer, picks one curriculum by its full path text, lists its units,
 * opens the add editor, submits it with nothing typed to show validation, and leaves through the
 * exit dialog. It then edits the first unit card and waits for that unit's documents to load.
 */
#include "captures.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "components/documents/documents_table.h"
#include "session.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace quillmere::screenshots {

namespace {

// Triggers every action in the card's options menu whose text matches exactly; when none matches,
// nothing happens here.
void chooseCardOption(Session& session, OptionsListView& cards, int row, const QString& text) {
    cards.openOptions(row);
    session.waitFor([] { return QApplication::activePopupWidget() != nullptr; }, "the options menu");
    for (QAction* action : QApplication::activePopupWidget()->actions()) {
        if (action->text() == text)
            action->trigger();
    }
}

// Leaves the unit editor through its focus-mode dialog, answered "Sure".
void leaveEditor(Session& session, const char* dialogCapture) {
    session.press("unitEditorBack");
    session.waitForDialog(true);
    // A null name leaves through the dialog without taking a picture.
    if (dialogCapture)
        session.capture(dialogCapture);
    // Clicks the first button labelled "Sure"; if there is none, the dialog stays and the wait for
    // the listing screen throws.
    for (QAbstractButton* button : session.shell().dialogs().current()->findChildren<QAbstractButton*>()) {
        if (button->text() == QLatin1String("Sure")) {
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
    }
    session.waitForScreen("unitsListingScreen");
}

OptionsListView& loadedCards(Session& session) {
    auto& cards = session.find<OptionsListView>("unitCards");
    // The cards can have no model, or an empty one, while loading, so the wait needs at least one
    // row.
    session.waitFor([&] { return cards.model() && cards.model()->rowCount() > 0; }, "the unit cards");
    return cards;
}

} // namespace

void captureUnits(Session& session) {
    session.press("drawerUnits");
    session.waitForScreen("chooseCurriculumUnitsScreen");
    auto& curricula = session.find<QComboBox>("curriculumList");
    session.waitFor([&] { return curricula.isVisible() && curricula.count() > 0; }, "the curricula");
    session.capture("units-chooser.png");

    curricula.setCurrentIndex(
        curricula.findText(QStringLiteral("Sunday School Curriculum > 3rd Grade > Heroes of Faith")));
    session.press("getUnitsList");
    session.waitForScreen("unitsListingScreen");
    loadedCards(session);
    session.capture("units-list.png");

    session.press("addNewUnit");
    session.waitForScreen("addUnitScreen");
    session.capture("unit-editor-add.png");
    session.press("submitUnit");
    // Submitting keeps the add screen, so the settle delay in capture is enough for the validation
    // to show.
    session.capture("unit-editor-add-validation.png");
    leaveEditor(session, "unit-editor-exit-dialog.png");

    // The cards are looked up again on the listing screen the editor returned to, rather than
    // reusing the earlier reference.
    chooseCardOption(session, loadedCards(session), 0, QStringLiteral("Edit"));
    session.waitForScreen("addUnitScreen");
    auto& documents = session.find<DocumentsTable>("documentsTable");
    // The edit picture waits until the documents panel reports Loaded, so it shows the unit's
    // documents rather than a loading state.
    session.waitFor([&] { return documents.panel().states().state() == LoadStateView::State::Loaded; },
                    "the unit's documents");
    session.capture("unit-editor-edit.png");
    leaveEditor(session, nullptr);
}

} // namespace quillmere::screenshots
