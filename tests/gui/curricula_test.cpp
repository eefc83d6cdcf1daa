/*
 * Exercises the curriculum screens end to end through a ShellHarness. Tests seed store collections
 * with JSON records, navigate the shell to the curricula list or the editor, and drive widgets
 * with the mouse, the keyboard and accessibility. They then check both the widgets and the records
 * that the fixture's server exports. init builds a fresh harness and resets the shared entries
 * before every test function and data row, and cleanup destroys it, so nothing carries from one
 * test to the next. Loading, saving, dialogs and navigation finish later than the call that starts
 * them, which is why most checks use QTRY_ macros.
 */
#include "components/common/choice_field.h"
#include "components/common/form_field.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "components/curriculums/color_choice_button.h"
#include "components/curriculums/curriculum_card_list.h"
#include "components/curriculums/curriculum_list_card.h"
#include "components/documents/documents_table.h"
#include "helpers/update_stamp_date.h"
#include "models/curriculum_model.h"
#include "options_menu.h"
#include "shell_harness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {

// The type every seeded curriculum carries; it is also the text the editor preselects for a new
// curriculum.
const char* const sundaySchool = "Sunday School Curriculum";
// Object names of the editor fields that block saving with "Field is required" when empty.
// requiredFieldTable makes one data row per name, in this order, and several tests iterate over
// the list to fill or inspect the form.
const QStringList requiredFields{"curriculumTitle",      "curriculumObjective0",   "curriculumObjective1",
                                 "curriculumObjective2", "curriculumObjective3",   "curriculumObjective4",
                                 "curriculumObjective5", "curriculumMemorizations"};
// Fields that may be left empty; a record still saves without them.
const QStringList optionalFields{"curriculumMethods", "curriculumCharacteristic0",
                                 "curriculumCharacteristic1", "curriculumCharacteristic2"};

// A complete curriculum with six objectives, three characteristics, one unit id and the colour as
// "#aarrggbb" text. The default colour is the one the tint test treats as blue.
json curriculumData(const char* name, const char* grade, const char* color = "#ff6e9dd0") {
    return {{"name", name},
            {"grade", grade},
            {"type", sundaySchool},
            {"objectives", {"Bible", "Dogma", "Saints", "Liturgy", "Moral", "Spirit"}},
            {"methods", "Stories"},
            {"characteristics", {"Physical", "Social", "Intellectual"}},
            {"memorizations", "Psalm 23"},
            {"units", {"old-unit"}},
            {"lastUpdatedBy", "editor-1"},
            {"lastUpdatedAt", "Mon, Nov 2, 2026"},
            {"color", color}};
}

// Wraps data in the {"id", "data"} pair that the seed call takes for each entry of a collection.
json record(const char* id, json data) {
    return {{"id", id}, {"data", std::move(data)}};
}

// A document whose refType and refId name its owner, a curriculum, unit or lesson. The delete test
// relies on these links to see which documents the cascade removes.
json document(const char* refType, const char* refId) {
    return {{"name", std::string("Poster of ") + refId},
            {"type", "JPG"},
            {"docRefSubType", "curriculum_image"},
            {"refType", refType},
            {"refId", refId},
            {"link", "https://example.org/poster.jpg"},
            {"docStatus", "active"},
            {"lastUpdatedBy", "editor-1"},
            {"lastUpdatedAt", "Mon, Nov 2, 2026"}};
}

} // namespace

// Each test function runs against its own shell, created in init. Seeded record ids and object
// names are the only handles the tests use to reach widgets and stored data.
class CurriculaTest : public QObject {
    Q_OBJECT

private:
    // Replaced in init and released in cleanup, so every test gets a new window, store and server.
    std::unique_ptr<ShellHarness> m_shell;

    // Replaces the top screen rather than pushing onto it. The object name is polled because the
    // new screen may not be on top at once.
    void openCurricula() {
        m_shell->shell().replace(ScreenId::Curriculums);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
    }

    // Precondition: the curricula screen must be showing, since the pointer from find is
    // dereferenced unchecked.
    CurriculumCardList& list() const { return *m_shell->find<CurriculumCardList>("curriculumCardList"); }

    // The view is looked up again on each retry because it may not exist yet while the screen is
    // being built; the && keeps the state call off a null pointer.
    void waitForList(LoadStateView::State state) {
        QTRY_VERIFY(m_shell->find<LoadStateView>("loadStateView") &&
                    m_shell->find<LoadStateView>("loadStateView")->state() == state);
    }

    // Chooses `entry` in the options menu of the card in `row`, as a provider would.
    void chooseOption(int row, const QString& entry) {
        // Rows count in display order, which follows the grade text and not the seeding order.
        chooseOptionsEntry(*m_shell->find<OptionsListView>("curriculumList"), row, entry);
    }

    // Edits row 0, so the caller must seed at least one curriculum; with none the list stays Empty
    // and the wait times out.
    void openEditorThroughEdit() {
        openCurricula();
        waitForList(LoadStateView::State::Loaded);
        chooseOption(0, QStringLiteral("Edit"));
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("addCurriculumScreen"));
    }

    // Does not wait for the list to load; the add button is pressed as soon as the screen is on
    // top.
    void openEditorThroughAdd() {
        openCurricula();
        QTest::mouseClick(m_shell->find<QAbstractButton>("addNewCurriculum"), Qt::LeftButton);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("addCurriculumScreen"));
    }

    // qPrintable yields a temporary buffer that lives only for the duration of the find call.
    FormField* field(const QString& name) const { return m_shell->find<FormField>(qPrintable(name)); }

    // Each field gets text naming itself, so a later check can tell which input ended up in which
    // stored property.
    void fillRequiredFields() {
        for (const QString& name : requiredFields)
            field(name)->setText(QStringLiteral("text of ") + name);
    }

    // Focus mode is the "status" flag of the "lockNavigation" entry; a missing flag reads as
    // false.
    bool focusMode() const { return entry("lockNavigation").value("status", false); }

    // Reads back through the application's own store and blocks until the result arrives, so the
    // values are parsed into Curriculum the way the app sees them.
    std::vector<Curriculum> storedCurricula() { return await(getAllCurriculums(m_shell->fixture().store())); }

    // Reads the server's export directly, bypassing the app. The ids are sorted so comparisons
    // ignore storage order, and the list is empty when the collection is absent from the export.
    QStringList storedIds(const char* collection) const {
        QStringList ids;
        const json content = m_shell->fixture().server().exportJson();
        const auto documents = content["collections"].find(collection);
        if (documents == content["collections"].end())
            return ids;
        for (const auto& stored : *documents)
            ids.append(QString::fromStdString(stored["id"].get<std::string>()));
        ids.sort();
        return ids;
    }

    // The display text of the card in row, in the form "type > grade, NAME, editor  |  stamp"
    // checked in the card test.
    QString cardText(int row) const {
        const auto* view = m_shell->find<OptionsListView>("curriculumList");
        return view->model()->index(row, 0).data().toString();
    }

private slots:
    // The signed-in user's id becomes lastUpdatedBy on save. The users list resolves editor-1 to a
    // display name on the cards. Emptying "curriculum" and "document" lets the editor tests
    // confirm that these entries stay empty.
    void init() {
        m_shell = std::make_unique<ShellHarness>(true);
        setEntry("curriculum", json::object());
        setEntry("document", json::object());
        setEntry("user", {{"id", "provider-1"}, {"name", "Test Provider"}});
        setEntry("users", {{"users",
                            {{{"id", "editor-1"}, {"name", "Mary Editor"}},
                             {{"id", "provider-1"}, {"name", "Test Provider"}}}}});
    }
    // Destroys the shell before the next init builds another.
    void cleanup() { m_shell.reset(); }

    // The record is seeded only after the screen has loaded empty, so it can appear only through
    // the reload button on the empty page.
    void emptyStoreShowsTheTextAndReloadShowsACurriculumAddedMeanwhile() {
        openCurricula();
        waitForList(LoadStateView::State::Empty);
        QCOMPARE(m_shell->find<QLabel>("emptyText")->text(), QStringLiteral("There is no curriculums yet."));

        m_shell->seed({{"Curricula", {record("c1", curriculumData("Added Elsewhere", "1st Grade"))}}});
        auto* reload = m_shell->find<QWidget>("emptyPage")->findChild<QAbstractButton*>();
        QCOMPARE(reload->text(), QStringLiteral("reload"));
        QTest::mouseClick(reload, Qt::LeftButton);

        waitForList(LoadStateView::State::Loaded);
        QCOMPARE(list().curricula().size(), std::size_t(1));
        QCOMPARE(*list().curricula().front().name, QStringLiteral("Added Elsewhere"));
    }

    // Stopping the server before the screen opens makes the first load fail. Only the presence of
    // an error text is checked, not its wording.
    void aFailedLoadShowsItsErrorWithReload() {
        m_shell->fixture().server().stop();
        openCurricula();
        waitForList(LoadStateView::State::Failed);
        QVERIFY(!m_shell->find<QLabel>("loadError")->text().isEmpty());
        auto* reload = m_shell->find<QWidget>("failedPage")->findChild<QAbstractButton*>();
        QCOMPARE(reload->text(), QStringLiteral("reload"));
    }

    void cardsFollowTheGradeTextOrderAndShowTheirTexts() {
        // gone-user is not in the users entry, so this card has no editor name to show.
        json unknownEditor = curriculumData("nobody knows", "Pre-k");
        unknownEditor["lastUpdatedBy"] = "gone-user";
        m_shell->seed(
            {{"Curricula",
              {record("a", curriculumData("First Steps", "1st Grade")),
               record("b", curriculumData("Mixed Case Name", "10th Grade")), record("c", unknownEditor)}}});
        openCurricula();
        waitForList(LoadStateView::State::Loaded);

        // Grades sort as text, not as numbers: "10th Grade" comes before "1st Grade" because '0'
        // precedes 's', and "Pre-k" follows both because 'P' sorts after '1'. Names are shown
        // upper-cased.
        QCOMPARE(cardText(0), QStringLiteral("Sunday School Curriculum > 10th Grade, MIXED CASE NAME, "
                                             "Mary Editor  |  Mon, Nov 2, 2026"));
        QCOMPARE(cardText(1), QStringLiteral("Sunday School Curriculum > 1st Grade, FIRST STEPS, "
                                             "Mary Editor  |  Mon, Nov 2, 2026"));
        // With the editor name empty, only the separating spaces remain before "|".
        QCOMPARE(cardText(2),
                 QStringLiteral("Sunday School Curriculum > Pre-k, NOBODY KNOWS,   |  Mon, Nov 2, 2026"));

        // Every card on screen offers its options as a button named for assistive tools.
        const auto buttons = m_shell->find<OptionsListView>("curriculumList")->visibleOptionButtons();
        // Guards against the loop below passing vacuously with no buttons.
        QVERIFY(!buttons.empty());
        for (QToolButton* button : buttons) {
            QCOMPARE(button->accessibleName(), QStringLiteral("Show Options"));
            // TabFocus in the policy makes the button reachable by Tab, not only by clicking.
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
        }
    }

    void cardsAreTintedInTheirColourAndEachTintIsMadeOnce() {
        json curricula = json::array();
        // Ids c10 to c21 alternate colours: even i gets the default blue, odd i gets "#ffad2c31".
        // The test expects row 0 blue and row 1 red.
        for (int i = 0; i < 12; ++i) {
            const std::string id = "c" + std::to_string(10 + i);
            curricula.push_back(
                record(id.c_str(), curriculumData("Tinted", "1st Grade", i % 2 ? "#ffad2c31" : "#ff6e9dd0")));
        }
        m_shell->seed({{"Curricula", curricula}});
        openCurricula();
        waitForList(LoadStateView::State::Loaded);
        auto* view = m_shell->find<OptionsListView>("curriculumList");

        // Grabbing, scrolling to the bottom to paint the remaining cards and scrolling back
        // repaints every card at least once. A count of 2 then means one tinted background per
        // distinct colour across 12 cards, and identical grabs show the reused tint paints the
        // same pixels.
        const QImage first = view->viewport()->grab().toImage();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        view->viewport()->grab();
        view->verticalScrollBar()->setValue(0);
        const QImage again = view->viewport()->grab().toImage();

        QCOMPARE(list().card().backgrounds().tintedCount(), 2);
        QCOMPARE(again, first);
        // The same spot of the same picture, multiplied by blue and by red.
        const QRect blueCard = RecordCard::cardRect(view->visualRect(view->model()->index(0, 0)));
        const QRect redCard = RecordCard::cardRect(view->visualRect(view->model()->index(1, 0)));
        // A point 12 px inside the bottom-left corner of the first card. Offsetting it by the
        // vertical distance between the two cards lands on the same spot of the second card's
        // picture.
        const QPoint spot(blueCard.left() + 12, blueCard.bottom() - 12);
        const QColor blue = first.pixelColor(spot);
        const QColor red = first.pixelColor(spot + QPoint(0, redCard.top() - blueCard.top()));
        // The message prints both colour names when the comparison fails.
        QVERIFY2(blue.blue() > red.blue() && red.red() > blue.red(), qPrintable(blue.name() + red.name()));
    }

    // The editor is reached both by editing an existing card and by adding a new one, and both
    // routes must lock navigation.
    void editAndAddLockTheDrawerUntilTheEditorIsLeft_data() {
        QTest::addColumn<bool>("throughEdit");
        QTest::newRow("Edit") << true;
        QTest::newRow("Add New Curriculum") << false;
    }
    void editAndAddLockTheDrawerUntilTheEditorIsLeft() {
        QFETCH(bool, throughEdit);
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Locked", "1st Grade"))}}});
        if (throughEdit)
            openEditorThroughEdit();
        else
            openEditorThroughAdd();

        QVERIFY(focusMode());
        // Focus mode shows as the entry flag and as a marker widget inside the editor.
        QVERIFY(m_shell->top()->findChild<QWidget*>(QStringLiteral("focusModeMarker")));
        QWidget* editor = m_shell->top();
        QTest::mouseClick(m_shell->find<QAbstractButton>("drawerDashboard"), Qt::LeftButton);
        // The absence of a navigation cannot be polled for, so the test waits a fixed 50 ms and
        // then checks that the editor is still on top.
        QTest::qWait(50);
        QCOMPARE(m_shell->top(), editor);
    }

    void focusModeDialogCancelKeepsEverythingAndSureLeavesUnsaved() {
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Kept", "1st Grade"))}}});
        openEditorThroughEdit();
        field("curriculumTitle")->setText(QStringLiteral("Typed but not saved"));
        QWidget* editor = m_shell->top();

        // Leaving the editor with unsaved input asks "Exit Focus Mode". Cancel must keep the
        // editor, its text and focus mode.
        QTest::mouseClick(m_shell->find<QAbstractButton>("editorBack"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->dialogs().current());
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogTitle")->text(), QStringLiteral("Exit Focus Mode"));
        QVERIFY(m_shell->answerDialog(QStringLiteral("Cancel")));
        QTRY_VERIFY(!m_shell->dialogs().current());
        QCOMPARE(m_shell->top(), editor);
        QCOMPARE(field("curriculumTitle")->text(), QStringLiteral("Typed but not saved"));
        QVERIFY(focusMode());

        QTest::mouseClick(m_shell->find<QAbstractButton>("editorBack"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->dialogs().current());
        // Sure leaves without saving: the list still shows the seeded name, not the typed one.
        QVERIFY(m_shell->answerDialog(QStringLiteral("Sure")));
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
        QVERIFY(!focusMode());
        waitForList(LoadStateView::State::Loaded);
        QCOMPARE(*list().curricula().front().name, QStringLiteral("Kept"));
    }

    void attachDocumentThenCancelChangesNothing() {
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Attach", "1st Grade"))}}});
        openCurricula();
        waitForList(LoadStateView::State::Loaded);
        QWidget* screen = m_shell->top();

        chooseOption(0, QStringLiteral("Attach Document"));
        QTRY_VERIFY(m_shell->dialogs().current());
        QCOMPARE(m_shell->dialogs().current()->objectName(), QStringLiteral("addDocumentDialog"));
        // Choosing the entry stores the owner reference for the document dialog. Cancel must then
        // write nothing to Documents and must not enter focus mode.
        QCOMPARE(entry("choosenDocumentRef"), json({{"refType", "curriculum"}, {"refId", "c1"}}));
        QTest::mouseClick(m_shell->findInDialog<QPushButton>("cancelDocument"), Qt::LeftButton);

        QTRY_VERIFY(!m_shell->dialogs().current());
        QCOMPARE(m_shell->top(), screen);
        QVERIFY(!focusMode());
        QCOMPARE(list().curricula().size(), std::size_t(1));
        QCOMPARE(storedIds("Documents"), QStringList());
    }

    void viewUnitsHandsTheCurriculumOn() {
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Units Of", "1st Grade"))}}});
        openCurricula();
        waitForList(LoadStateView::State::Loaded);
        chooseOption(0, QStringLiteral("View units"));
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("unitsListingScreen"));
        // The units screen receives the chosen curriculum through the "choosenCurriculum" entry,
        // with both its id and its name.
        QCOMPARE(QString::fromStdString(entry("choosenCurriculum")["id"].get<std::string>()),
                 QStringLiteral("c1"));
        QCOMPARE(QString::fromStdString(entry("choosenCurriculum")["name"].get<std::string>()),
                 QStringLiteral("Units Of"));
        QVERIFY(!focusMode());
    }

    // Expected sorted ids after each answer; the row names are also the button texts passed to
    // answerDialog. Deleting c1 removes its units u1 and u2, their lessons l1 and l2, and the
    // documents dc1, du1 and dl1 that refer to any of them, while the chain under c2 stays.
    void deleteDialog_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("curricula");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QStringList>("lessons");
        QTest::addColumn<QStringList>("documents");
        const QStringList all{"c1", "c2"};
        QTest::newRow("Cancel") << "Cancel" << all << QStringList{"u1", "u2", "u3"}
                                << QStringList{"l1", "l2", "l3"}
                                << QStringList{"dc1", "dc2", "dl1", "dl3", "du1", "du3"};
        QTest::newRow("Delete") << "Delete" << QStringList{"c2"} << QStringList{"u3"} << QStringList{"l3"}
                                << QStringList{"dc2", "dl3", "du3"};
    }
    void deleteDialog() {
        QFETCH(QString, answer);
        QFETCH(QStringList, curricula);
        QFETCH(QStringList, units);
        QFETCH(QStringList, lessons);
        QFETCH(QStringList, documents);
        // Units point to their curriculum and lessons to their unit; the cascade follows these
        // ids.
        const auto unit = [](const char* curriculumId) {
            return json{
                {"number", "1"}, {"name", "Unit"}, {"type", "Normal Unit"}, {"curriculumId", curriculumId}};
        };
        const auto lesson = [](const char* unitId) {
            return json{{"number", "1"}, {"title", "Lesson"}, {"type", "Normal Lesson"}, {"unitId", unitId}};
        };
        m_shell->seed(
            {{"Curricula",
              {record("c1", curriculumData("Doomed", "1st Grade")),
               record("c2", curriculumData("Kept", "2nd Grade"))}},
             {"Units", {record("u1", unit("c1")), record("u2", unit("c1")), record("u3", unit("c2"))}},
             {"Lessons",
              {record("l1", lesson("u1")), record("l2", lesson("u2")), record("l3", lesson("u3"))}},
             {"Documents",
              {record("dc1", document("curriculum", "c1")), record("dc2", document("curriculum", "c2")),
               record("du1", document("unit", "u1")), record("du3", document("unit", "u3")),
               record("dl1", document("lesson", "l1")), record("dl3", document("lesson", "l3"))}}});
        openCurricula();
        waitForList(LoadStateView::State::Loaded);
        // QPointer becomes null once the screen is destroyed, which the Delete row waits for.
        QPointer<QWidget> screen = m_shell->top();

        // Row 0 is c1, since "1st Grade" sorts before "2nd Grade".
        chooseOption(0, QStringLiteral("Delete"));
        QTRY_VERIFY(m_shell->dialogs().current());
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogTitle")->text(), QStringLiteral("Curriculum Deletion"));
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogBody")->text(),
                 QStringLiteral("Are you sure about deleting this curriculum?"));
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogWarning")->text(),
                 QStringLiteral(
                     "By deleting this curriculum, you are deleting all its units, lessons, and documents."));
        QVERIFY(m_shell->answerDialog(answer));
        QTRY_VERIFY(!m_shell->dialogs().current());

        if (answer == QLatin1String("Delete")) {
            QTRY_VERIFY(!screen);
            QCOMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
        }
        // The cascade runs on after the screen was replaced.
        QTRY_COMPARE(storedIds("Documents"), documents);
        // Documents and lessons are polled because they may still be deleting. Curricula and units
        // are compared once, as the test expects them settled by then.
        QTRY_COMPARE(storedIds("Lessons"), lessons);
        QCOMPARE(storedIds("Curricula"), curricula);
        QCOMPARE(storedIds("Units"), units);
        if (answer == QLatin1String("Cancel"))
            QCOMPARE(m_shell->top(), screen.data());
    }

    // A new curriculum opens with every text field empty, the grade prompt selected and no
    // documents section. The colour circle shows 0xFF3E1B14, the first swatch "#ff3e1b14" in the
    // colour dialog.
    void addModeOpensEmpty() {
        openEditorThroughAdd();
        QCOMPARE(m_shell->find<QLabel>("editorTitle")->text(), QStringLiteral("Adding new Curriculum"));
        for (const QString& name : requiredFields + optionalFields)
            QCOMPARE(field(name)->text(), QString());
        QCOMPARE(m_shell->find<ChoiceField>("curriculumGrade")->selected(),
                 QStringLiteral("Please select a grade"));
        QCOMPARE(m_shell->find<ChoiceField>("curriculumGrade")->count(), 13);
        QCOMPARE(m_shell->find<ChoiceField>("curriculumType")->selected(),
                 QStringLiteral("Sunday School Curriculum"));
        QCOMPARE(m_shell->find<ColorChoiceButton>("chooseCurriculumColor")->shownColour(), 0xFF3E1B14u);
        QVERIFY(!m_shell->top()->findChild<QWidget*>(QStringLiteral("curriculumDocuments")));
        QCOMPARE(m_shell->find<QPushButton>("submitCurriculum")->text(), QStringLiteral("Add Curriculum"));
        QCOMPARE(entry("curriculum"), json::object());
    }

    void editModeOpensPrefilledWithItsDocuments() {
        // The colour text "#ff4f7a55" must come back as the ARGB value 0xFF4F7A55 on the circle.
        // The documents table fills later than the form, hence the polling.
        json data = curriculumData("Prefilled", "3rd Grade", "#ff4f7a55");
        m_shell->seed({{"Curricula", {record("c1", data)}},
                       {"Documents", {record("d1", document("curriculum", "c1"))}}});
        openEditorThroughEdit();

        QCOMPARE(m_shell->find<QLabel>("editorTitle")->text(), QStringLiteral("Editing Curriculum"));
        QCOMPARE(field("curriculumTitle")->text(), QStringLiteral("Prefilled"));
        for (int index = 0; index < 6; ++index)
            QCOMPARE(field(QStringLiteral("curriculumObjective%1").arg(index))->text(),
                     QString::fromStdString(data["objectives"][index].get<std::string>()));
        for (int index = 0; index < 3; ++index)
            QCOMPARE(field(QStringLiteral("curriculumCharacteristic%1").arg(index))->text(),
                     QString::fromStdString(data["characteristics"][index].get<std::string>()));
        QCOMPARE(field("curriculumMethods")->text(), QStringLiteral("Stories"));
        QCOMPARE(field("curriculumMemorizations")->text(), QStringLiteral("Psalm 23"));
        QCOMPARE(m_shell->find<ChoiceField>("curriculumGrade")->selected(), QStringLiteral("3rd Grade"));
        QCOMPARE(m_shell->find<ColorChoiceButton>("chooseCurriculumColor")->shownColour(), 0xFF4F7A55u);
        QCOMPARE(m_shell->find<QPushButton>("submitCurriculum")->text(), QStringLiteral("Update Curriculum"));
        QCOMPARE(entry("curriculum"), json::object());
        auto* table = m_shell->find<DocumentsTable>("documentsTable");
        QTRY_COMPARE(table->documents().size(), std::size_t(1));
        QTRY_VERIFY(table->isVisible());
    }

    // Missing array entries leave their fields empty instead of failing, and colour text that does
    // not parse falls back to the default circle colour.
    void aShortRecordOpensWithTheMissingFieldsEmpty() {
        json data = curriculumData("Short", "1st Grade", "not a colour");
        data["objectives"] = {"Only bible", "Only dogma"};
        data["characteristics"] = {"Only physical"};
        m_shell->seed({{"Curricula", {record("c1", data)}}});
        openEditorThroughEdit();

        QCOMPARE(field("curriculumObjective1")->text(), QStringLiteral("Only dogma"));
        QCOMPARE(field("curriculumObjective2")->text(), QString());
        QCOMPARE(field("curriculumObjective5")->text(), QString());
        QCOMPARE(field("curriculumCharacteristic0")->text(), QStringLiteral("Only physical"));
        QCOMPARE(field("curriculumCharacteristic2")->text(), QString());
        QCOMPARE(m_shell->find<ColorChoiceButton>("chooseCurriculumColor")->shownColour(), 0xFF3E1B14u);
    }

    // One row per field, named after it; saved is false for required fields and true for optional
    // ones.
    void requiredFieldTable_data() {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<bool>("saved");
        for (const QString& name : requiredFields)
            QTest::newRow(qPrintable(name)) << name << false;
        for (const QString& name : optionalFields)
            QTest::newRow(qPrintable(name)) << name << true;
    }
    void requiredFieldTable() {
        QFETCH(QString, emptied);
        QFETCH(bool, saved);
        openEditorThroughAdd();
        fillRequiredFields();
        for (const QString& name : optionalFields)
            field(name)->setText(QStringLiteral("optional text"));
        // Every field is filled first so that only the emptied field can cause an error.
        field(emptied)->setText(QString());

        QTest::mouseClick(m_shell->find<QPushButton>("submitCurriculum"), Qt::LeftButton);

        // Only an emptied required field shows "Field is required"; every other field, and any
        // emptied optional field, shows no error.
        for (const QString& name : requiredFields + optionalFields)
            QCOMPARE(field(name)->errorText(),
                     name == emptied && !saved ? QStringLiteral("Field is required") : QString());
        if (!saved) {
            QCOMPARE(m_shell->top()->objectName(), QStringLiteral("addCurriculumScreen"));
            QVERIFY(focusMode());
            QCOMPARE(storedIds("Curricula"), QStringList());
            return;
        }
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
        const std::vector<Curriculum> stored = storedCurricula();
        QCOMPARE(stored.size(), std::size_t(1));
        // Exactly one optional text ends up empty, the emptied one. Emptying
        // curriculumCharacteristic1, for example, stores ["optional text", "", "optional text"],
        // and with methods appended that makes one empty text.
        const QStringList texts = stored.front().characteristics + QStringList{*stored.front().methods};
        QCOMPARE(texts.count(QString()), 1);
    }

    void theRecordIsBuiltFromTheFormWithTheGradePromptAsChosen() {
        openEditorThroughAdd();
        // Surrounding spaces, tabs and newlines are trimmed on save: "  \n text of X \t\n" is
        // stored as "text of X".
        for (const QString& name : requiredFields + optionalFields)
            field(name)->setText(QStringLiteral("  \n text of ") + name + QStringLiteral(" \t\n"));
        // Spaces only pass the check and are saved as an empty text.
        field("curriculumTitle")->setText(QStringLiteral("   "));

        QTest::mouseClick(m_shell->find<QPushButton>("submitCurriculum"), Qt::LeftButton);

        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
        // One screen left on the navigator means the editor was removed and not stacked under the
        // list.
        QCOMPARE(m_shell->navigator().count(), 1);
        QVERIFY(!focusMode());
        const std::vector<Curriculum> stored = storedCurricula();
        QCOMPARE(stored.size(), std::size_t(1));
        const Curriculum& saved = stored.front();
        QCOMPARE(*saved.name, QString());
        // The grade was never chosen, so the prompt text itself is saved as the grade.
        QCOMPARE(*saved.grade, QStringLiteral("Please select a grade"));
        QCOMPARE(*saved.type, QStringLiteral("Sunday School Curriculum"));
        QCOMPARE(saved.objectives,
                 (QStringList{"text of curriculumObjective0", "text of curriculumObjective1",
                              "text of curriculumObjective2", "text of curriculumObjective3",
                              "text of curriculumObjective4", "text of curriculumObjective5"}));
        QCOMPARE(*saved.methods, QStringLiteral("text of curriculumMethods"));
        QCOMPARE(saved.characteristics,
                 (QStringList{"text of curriculumCharacteristic0", "text of curriculumCharacteristic1",
                              "text of curriculumCharacteristic2"}));
        QCOMPARE(*saved.memorizations, QStringLiteral("text of curriculumMemorizations"));
        QCOMPARE(saved.units, QStringList());
        // lastUpdatedBy is the signed-in user set in init, and the stamp is today's date in the
        // app's own format.
        QCOMPARE(*saved.lastUpdatedBy, QStringLiteral("provider-1"));
        QCOMPARE(*saved.lastUpdatedAt, updateStampDate(QDate::currentDate()));
        QCOMPARE(*saved.color, QStringLiteral("#ff3e1b14"));
    }

    // Saving an edit keeps id c1 as the only record. It replaces the seeded units ["old-unit"]
    // with an empty list, rewrites the update stamp and leaves the unchanged colour as it was.
    void anEditOverwritesUnitsAndTheStampAndKeepsTheId() {
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Before", "1st Grade"))}}});
        openEditorThroughEdit();
        field("curriculumTitle")->setText(QStringLiteral("After"));
        m_shell->find<ChoiceField>("curriculumGrade")->select(QStringLiteral("2nd Grade"));

        QTest::mouseClick(m_shell->find<QPushButton>("submitCurriculum"), Qt::LeftButton);

        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
        QCOMPARE(storedIds("Curricula"), QStringList{"c1"});
        const Curriculum saved = storedCurricula().front();
        QCOMPARE(*saved.name, QStringLiteral("After"));
        QCOMPARE(*saved.grade, QStringLiteral("2nd Grade"));
        QCOMPARE(saved.units, QStringList());
        QCOMPARE(*saved.lastUpdatedBy, QStringLiteral("provider-1"));
        QCOMPARE(*saved.lastUpdatedAt, updateStampDate(QDate::currentDate()));
        QCOMPARE(*saved.color, QStringLiteral("#ff6e9dd0"));
    }

    // Tapping outside or pressing Esc closes the dialog with the circle still on the default
    // colour; "Choose color" applies the picked red.
    void colourDialog_data() {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<uint>("shown");
        QTest::newRow("tap outside") << "outside" << 0xFF3E1B14u;
        QTest::newRow("Esc") << "Esc" << 0xFF3E1B14u;
        QTest::newRow("Choose color") << "Choose color" << 0xFFAD2C31u;
    }
    void colourDialog() {
        QFETCH(QString, closing);
        QFETCH(uint, shown);
        openEditorThroughAdd();
        fillRequiredFields();
        auto* circle = m_shell->find<ColorChoiceButton>("chooseCurriculumColor");
        QCOMPARE(circle->accessibleName(), QStringLiteral("Choose Curriculum color"));

        QTest::mouseClick(circle, Qt::LeftButton);
        QTRY_VERIFY(m_shell->dialogs().current());
        QDialog* dialog = m_shell->dialogs().current();
        QCOMPARE(m_shell->findInDialog<QLabel>("dialogTitle")->text(),
                 QStringLiteral("Select Curriculum Color"));
        QStringList names;
        QStringList checked;
        // Swatches are found by an object name beginning with "swatch", followed by the colour
        // digits without '#'. Their accessible names are the colour texts, and exactly one, the
        // current colour, starts checked.
        for (QAbstractButton* swatch :
             dialog->findChildren<QAbstractButton*>(QRegularExpression("^swatch"))) {
            names.append(swatch->accessibleName());
            QVERIFY(swatch->focusPolicy() & Qt::TabFocus);
            if (swatch->isChecked())
                checked.append(swatch->accessibleName());
        }
        QCOMPARE(names, (QStringList{"#ff3e1b14", "#ffedc14e", "#ff774a5d", "#ff4f7a55", "#ffad2c31",
                                     "#ff6e9dd0", "#ffcda8b8", "#ff97be7a", "#ffe39345", "#fffdfaf4"}));
        QCOMPARE(checked, QStringList{"#ff3e1b14"});

        // Through the keyboard, as assistive tools and Space do.
        auto* red = m_shell->findInDialog<QAbstractButton>("swatchffad2c31");
        // Space on the focused swatch checks it and unchecks the previous one, so the swatches act
        // as one exclusive group.
        red->setFocus();
        QTest::keyClick(red, Qt::Key_Space);
        QVERIFY(red->isChecked());
        QVERIFY(!m_shell->findInDialog<QAbstractButton>("swatchff3e1b14")->isChecked());

        if (closing == QLatin1String("outside"))
            QTest::mouseClick(m_shell->window()->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        else if (closing == QLatin1String("Esc"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QVERIFY(m_shell->answerDialog(closing));
        QTRY_VERIFY(!m_shell->dialogs().current());
        QCOMPARE(circle->shownColour(), QRgb(shown));

        QTest::mouseClick(m_shell->find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        QTRY_COMPARE(storedIds("Curricula").size(), 1);
        QCOMPARE(*storedCurricula().front().color, QStringLiteral("#ffad2c31"));
    }

    void aNewDocumentShowsOnlyAfterTheRefresh() {
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Documents", "1st Grade"))}}});
        openEditorThroughEdit();
        auto* table = m_shell->find<DocumentsTable>("documentsTable");
        // The table stays hidden while it has no documents.
        QTRY_VERIFY(table->panel().states().state() == LoadStateView::State::Empty);
        QVERIFY(!table->isVisible());

        QTest::mouseClick(m_shell->find<QPushButton>("addNewDocument"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->dialogs().current());
        QCOMPARE(entry("choosenDocumentRef"), json({{"refType", "curriculum"}, {"refId", "c1"}}));
        m_shell->findInDialog<FormField>("documentName")->setText(QStringLiteral("Hymn sheet"));
        m_shell->findInDialog<FormField>("documentLink")
            ->setText(QStringLiteral("https://127.0.0.1:1/none.pdf"));
        QTest::mouseClick(m_shell->findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);
        QTRY_VERIFY(!m_shell->dialogs().current());
        // The record is stored at once, yet the table must not change by itself; the fixed wait
        // gives any automatic reload time to show before checking that none happened.
        QCOMPARE(storedIds("Documents").size(), 1);
        QTest::qWait(50);
        QVERIFY(table->documents().empty());
        QVERIFY(!table->isVisible());

        // Only the refresh button loads the new document into the table and shows it.
        QTest::mouseClick(m_shell->find<QPushButton>("refreshDocuments"), Qt::LeftButton);
        QTRY_COMPARE(table->documents().size(), std::size_t(1));
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(*table->documents().front().name, QStringLiteral("Hymn sheet"));
    }

    void theWheelOverTheDocumentsScrollsTheFormWithoutReloading() {
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Wheel", "1st Grade"))}},
                       {"Documents", {record("d1", document("curriculum", "c1"))}}});
        openEditorThroughEdit();
        auto* table = m_shell->find<DocumentsTable>("documentsTable");
        QTRY_VERIFY(table->isVisible());
        QScrollBar* formBar = m_shell->find<QScrollArea>("curriculumFormScroll")->verticalScrollBar();
        // Scrolling the form to the bottom brings the documents table into view so that the wheel
        // lands on its rows.
        formBar->setValue(formBar->maximum());
        QTRY_VERIFY(table->visibleRegion().boundingRect().height() > 0);
        const int scrolled = formBar->value();

        QWidget* rows = table->panel().view().viewport();
        const QPoint inside = rows->rect().center();
        // A positive angle delta of 240, two wheel notches of 120, rotates the wheel away from the
        // user, which scrolls up. sendEvent delivers it synchronously, so the checks need no
        // polling.
        QWheelEvent up(inside, rows->mapToGlobal(inside), QPoint(), QPoint(0, 240), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rows, &up);

        // The wheel must move the surrounding form up, must not start a refresh of the documents
        // panel and must leave it Loaded.
        QVERIFY(formBar->value() < scrolled);
        QVERIFY(!table->panel().isRefreshing());
        QCOMPARE(table->panel().states().state(), LoadStateView::State::Loaded);
    }

    void tabWalksTheEditorInReadingOrder() {
        m_shell->seed({{"Curricula", {record("c1", curriculumData("Keyboard", "1st Grade"))}},
                       {"Documents", {record("d1", document("curriculum", "c1"))}}});
        openEditorThroughEdit();
        QTRY_VERIFY(m_shell->find<DocumentsTable>("documentsTable")->isVisible());
        // Tab moves focus only in the active window.
        m_shell->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_shell->window()));
        m_shell->find<QWidget>("editorBack")->setFocus();

        // The named control each focused widget belongs to, in the order Tab reaches them.
        QStringList reached;
        // At most 40 presses, stopping once submit is reached, so a broken tab chain fails instead
        // of looping forever.
        for (int press = 0; press < 40 && !reached.contains(QStringLiteral("submitCurriculum")); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            // Climbs from the focused widget past unnamed parts and inner "input" widgets to the
            // named control they belong to.
            while (focused &&
                   (focused->objectName().isEmpty() || focused->objectName() == QLatin1String("input")))
                focused = focused->parentWidget();
            QVERIFY(focused);
            // One control may hold several focus stops in a row; consecutive repeats are recorded
            // once.
            if (reached.isEmpty() || reached.last() != focused->objectName())
                reached.append(focused->objectName());
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            // Every focus stop must carry an accessible name, and the failure message names the
            // control.
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(),
                     qPrintable(focused->objectName()));
        }
        const QStringList expected{"curriculumType",
                                   "curriculumGrade",
                                   "chooseCurriculumColor",
                                   "curriculumTitle",
                                   "curriculumObjective0",
                                   "curriculumObjective1",
                                   "curriculumObjective2",
                                   "curriculumObjective3",
                                   "curriculumObjective4",
                                   "curriculumObjective5",
                                   "curriculumMethods",
                                   "curriculumCharacteristic0",
                                   "curriculumCharacteristic1",
                                   "curriculumCharacteristic2",
                                   "curriculumMemorizations",
                                   "refreshDocuments",
                                   "addNewDocument"};
        // Only the form's prefix and the final submit are pinned; stops inside the documents table
        // in between are not.
        QCOMPARE(reached.mid(0, expected.size()), expected);
        QCOMPARE(reached.last(), QStringLiteral("submitCurriculum"));
    }

    void aSecondPressWhileSavingMakesOneCurriculum() {
        openEditorThroughAdd();
        fillRequiredFields();
        auto* submit = m_shell->find<QPushButton>("submitCurriculum");
        QTest::mouseClick(submit, Qt::LeftButton);
        // Two clicks and a Space while the first save is still running must still produce one
        // record and one navigation.
        QTest::mouseClick(submit, Qt::LeftButton);
        QTest::keyClick(submit, Qt::Key_Space);

        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
        waitForList(LoadStateView::State::Loaded);
        QCOMPARE(storedIds("Curricula").size(), 1);
        QCOMPARE(m_shell->navigator().count(), 1);
    }

    void aFailedSaveKeepsTheEditorItsInputAndFocusMode() {
        openEditorThroughAdd();
        fillRequiredFields();
        QWidget* editor = m_shell->top();
        // The server is stopped after the form is filled, so validation passes and the save itself
        // fails.
        m_shell->fixture().server().stop();

        QTest::mouseClick(m_shell->find<QPushButton>("submitCurriculum"), Qt::LeftButton);

        QTRY_VERIFY(m_shell->messageBar().isVisible());
        QCOMPARE(m_shell->messageBar().text(), QStringLiteral("The curriculum was not saved"));
        QCOMPARE(m_shell->top(), editor);
        QVERIFY(focusMode());
        for (const QString& name : requiredFields)
            QCOMPARE(field(name)->text(), QStringLiteral("text of ") + name);
        // The press is not left busy: a retry tries again.
        m_shell->messageBar().hide();
        QTest::mouseClick(m_shell->find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->messageBar().isVisible());
        QCOMPARE(m_shell->top(), editor);
    }
};

QTEST_MAIN(CurriculaTest)
#include "curricula_test.moc"
