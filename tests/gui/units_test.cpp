/*
 * Tests the units part of the shell: the curriculum chooser, the unit card list and the unit
 * editor. The harness is signed in, and its state store names a single user, u1. Helpers build
 * plain JSON records in the server's import shape and seed them. Tests reach a screen either
 * through the drawer or by writing the "choosenCurriculum", "unit" and "lockNavigation" entries
 * and then asking the shell to replace the top screen. Stored results are read back through
 * storedIds and storedUnit. Checks that something did not happen wait five replace delays and
 * confirm the top screen is unchanged.
 */
#include "components/common/choice_field.h"
#include "components/common/form_field.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "components/documents/documents_table.h"
#include "components/units/curriculum_chooser.h"
#include "helpers/update_stamp_date.h"
#include "models/document_model.h"
#include "models/unit_model.h"
#include "sample_records.h"
#include "shell_harness.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

// Lets json values travel through QVariant in QTest data columns, which the editor's data rows use
// for their expected fields.
Q_DECLARE_METATYPE(json)

namespace {

// The id given to the chosen curriculum; unitData defaults curriculumId to the same "c1", so
// seeded units belong to the list unless another id is passed.
const QString chosenId = QStringLiteral("c1");

// A unit's stored field map; every argument but name has a default, so a test passes only what it
// varies.
json unitData(const QString& number, const char* name, const char* curriculumId = "c1",
              const char* type = "Normal Unit", const char* editor = "u1") {
    return {{"number", number.toStdString()},
            {"name", name},
            {"type", type},
            {"curriculumId", curriculumId},
            {"description", "What the learners take home"},
            {"lastUpdatedBy", editor},
            {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
}

// A lesson tied to a unit through unitId, used to show that deleting a unit also removes its
// lessons.
json lessonData(const char* unitId) {
    return {{"title", "A lesson"},
            {"type", "Normal Lesson"},
            {"number", "1"},
            {"unitId", unitId},
            {"servantPreparation", json::object()},
            {"lessonPreparation", json::object()},
            {"homeActivities", ""},
            {"lastUpdatedBy", "u1"},
            {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
}

// A document that points at a unit or a lesson through refType and refId.
json documentData(const char* refType, const char* refId) {
    return {{"name", "Handout"},     {"type", "PDF"},         {"docRefSubType", "printables"},
            {"refType", refType},    {"refId", refId},        {"link", "https://example.org/handout.pdf"},
            {"docStatus", "active"}, {"lastUpdatedBy", "u1"}, {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
}

// Wraps data as one record of the import format, with the id beside the data.
json record(const char* id, const json& data) {
    return {{"id", id}, {"data", data}};
}

// The entry the screens read from "choosenCurriculum", with its id overwritten to chosenId so that
// it matches the seeded units.
json chosenCurriculumEntry() {
    json entry = bareCurriculum("Walking with God", "3rd Grade");
    entry["id"] = chosenId.toStdString();
    return entry;
}

// Sorted so that comparisons do not depend on listing order; the 1000 limit is far above any count
// the tests seed.
QStringList storedIds(ShellHarness& h, const char* collection) {
    QStringList ids;
    for (const StoredDocument& stored :
         await(h.fixture().store().listDocuments(QString::fromLatin1(collection), 1000)))
        ids.append(stored.id);
    ids.sort();
    return ids;
}

// A linear search over all stored units, returning nullopt when no unit has the id.
std::optional<Unit> storedUnit(ShellHarness& h, const QString& id) {
    for (const Unit& unit : await(getAllUnits(h.fixture().store()))) {
        if (unit.id == id)
            return unit;
    }
    return std::nullopt;
}

// Focus mode is read from "lockNavigation".status and counts as off when the key is absent.
bool focusModeOn() {
    return entry("lockNavigation").value("status", false);
}

// Waits long enough for a delayed replace that must not happen to have happened.
void letDelayedReplacesRun() {
    QTest::qWait(int(5 * ShellHarness::shortTimings.replaceDelay.count()));
}

// Opens the card's options menu, waits for the popup, and triggers the action whose text matches;
// the test fails if there is no popup or no matching action.
void chooseCardOption(OptionsListView& view, int row, const QString& text) {
    view.openOptions(row);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const auto actions = menu->actions();
    const auto chosen = std::find_if(actions.begin(), actions.end(),
                                     [&text](const QAction* action) { return action->text() == text; });
    QVERIFY(chosen != actions.end());
    (*chosen)->trigger();
}

// The first-column text of each card, in row order.
QStringList cardTexts(OptionsListView& view) {
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts.append(view.model()->index(row, 0).data().toString());
    return texts;
}

} // namespace

class UnitsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Signed in, with the single user u1 both in the directory and as the current user, so
        // that cards and saves can resolve the editor's name.
        m_h = std::make_unique<ShellHarness>(true);
        setEntry("users",
                 {{"users", json::array({{{"id", "u1"}, {"name", "Mariam"}, {"email", "m@example.org"}}})}});
        setEntry("user", {{"id", "u1"}, {"name", "Mariam"}, {"email", "m@example.org"}});
    }
    void cleanup() { m_h.reset(); }

    void chooserShowsNothingWithoutCurricula() {
        openChooser();
        auto* chooser = m_h->find<CurriculumChooser>("curriculumChooser");
        QVERIFY(chooser);
        // With no curricula the chooser finishes loading, yet the state view stays on its loading
        // page and the prompt, list and button stay hidden.
        QTRY_VERIFY(!chooser->isLoading());
        auto* states = m_h->find<LoadStateView>("loadStateView");
        QVERIFY(states);
        QCOMPARE(states->currentWidget()->objectName(), QStringLiteral("loadingPage"));
        QVERIFY(!m_h->find<QWidget>("chooserPrompt")->isVisible());
        QVERIFY(!m_h->find<QComboBox>("curriculumList")->isVisible());
        QVERIFY(!m_h->find<QWidget>("getUnitsList")->isVisible());
    }

    void chooserFailureShowsTheErrorWithReload() {
        m_h->fixture().server().stop();
        openChooser();
        auto* states = m_h->find<LoadStateView>("loadStateView");
        // With the server stopped the load ends in the Failed state, which shows the error text
        // and a visible reload button.
        QTRY_COMPARE(states->state(), LoadStateView::State::Failed);
        QVERIFY(m_h->find<QWidget>("loadError")->isVisible());
        auto* retry =
            m_h->find<QWidget>("failedPage")->findChild<QAbstractButton*>(QStringLiteral("reloadButton"));
        QVERIFY(retry && retry->isVisible());
    }

    void chooserHandsThePickedCurriculumToTheUnitList() {
        m_h->seed({{"Curricula",
                    {record("c1", bareCurriculum("Walking with God", "3rd Grade")),
                     record("c2", bareCurriculum("Growing in Faith", "10th Grade"))}}});
        openChooser();
        auto* list = m_h->find<QComboBox>("curriculumList");
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(m_h->find<QLabel>("chooserPrompt")->text(),
                 QStringLiteral("Please choose a curriculum to show units"));
        QCOMPARE(list->count(), 2);
        // The 10th grade curriculum is listed first, although it was seeded second.
        QCOMPARE(list->itemText(0),
                 QStringLiteral("Sunday School Curriculum > 10th Grade > Growing in Faith"));
        QCOMPARE(list->itemText(1),
                 QStringLiteral("Sunday School Curriculum > 3rd Grade > Walking with God"));
        // No item is selected at first, so the placeholder shows.
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->placeholderText(), QStringLiteral("Choose a curriculum"));

        // Without a pick the blank curriculum is written and the chooser stays.
        QWidget* chooserScreen = m_h->top();
        QTest::mouseClick(m_h->find<QPushButton>("getUnitsList"), Qt::LeftButton);
        // The blank entry is written asynchronously; polling for its "name" key waits for the
        // write.
        QTRY_VERIFY(entry("choosenCurriculum").contains("name"));
        const json blank = entry("choosenCurriculum");
        QVERIFY(blank["id"].is_null());
        QCOMPARE(blank["name"], json(""));
        QCOMPARE(blank["objectives"], json::array());
        letDelayedReplacesRun();
        QCOMPARE(m_h->top(), chooserScreen);

        // A pick by keyboard counts like a click.
        list->setFocus();
        // Two Down presses from no selection land on index 1, the 3rd grade curriculum, which has
        // id c1.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(),
                 QStringLiteral("Sunday School Curriculum > 3rd Grade > Walking with God"));
        QTest::mouseClick(m_h->find<QPushButton>("getUnitsList"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QCOMPARE(entry("choosenCurriculum")["id"], json("c1"));
        // The list title is built from the chosen curriculum's grade.
        QCOMPARE(m_h->find<QLabel>("unitsTitle")->text(), QStringLiteral("3rd Grade Units"));
    }

    void unitsShowAsCardsInNumberTextOrder() {
        json units = json::array();
        // Units 12 down to 1 are seeded in reverse order, plus one whose number is the prompt text
        // and one in curriculum c2; only 13 of them belong to c1.
        for (int number = 12; number >= 1; --number)
            units.push_back(record(qPrintable(QStringLiteral("n%1").arg(number)),
                                   unitData(QString::number(number), "Unit name")));
        units.push_back(record("prompt", unitData(QStringLiteral("Please select a number"), "Unnumbered")));
        units.push_back(record("elsewhere", unitData(QStringLiteral("1"), "Other curriculum", "c2")));
        m_h->seed({{"Units", units}});
        OptionsListView* view = openUnitList();
        // Thirteen rows shows that the c2 unit is filtered out.
        QTRY_COMPARE(view->model()->rowCount(), 13);

        QStringList numbers;
        for (const QString& text : cardTexts(*view))
            numbers.append(text.section(QStringLiteral(" > Unit "), 1).section(QStringLiteral(", "), 0, 0));
        // Numbers are ordered as text: "10" to "12" follow "1" and come before "2", and the prompt
        // text sorts last.
        QCOMPARE(numbers, QStringList({"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9",
                                       "Please select a number"}));
    }

    void cardShowsTypeNumberNameEditorAndDate_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("expected");
        // A card joins the type, "Unit" and the number, the upper-cased name, the editor's name,
        // and the date after two spaces, a bar and two spaces.
        QTest::newRow("known editor")
            << "u1"
            << "Seasonal Unit > Unit 3, THE FEASTS OF THE LORD, Mariam  |  Mon, Dec 14, "
               "2026";
        // An editor id missing from the users directory leaves the name empty but keeps both
        // separators.
        QTest::newRow("editor not in the directory")
            << "gone"
            << "Seasonal Unit > Unit 3, THE FEASTS OF THE LORD,   |  Mon, Dec 14, 2026";
    }

    void cardShowsTypeNumberNameEditorAndDate() {
        QFETCH(QString, editor);
        QFETCH(QString, expected);
        m_h->seed({{"Units",
                    {record("u3", unitData(QStringLiteral("3"), "The Feasts of the Lord", "c1",
                                           "Seasonal Unit", qPrintable(editor)))}}});
        OptionsListView* view = openUnitList();
        QTRY_COMPARE(view->model()->rowCount(), 1);
        QCOMPARE(cardTexts(*view), QStringList{expected});

        // One options button per visible card, named for assistive tools and reachable by Tab.
        const std::vector<QToolButton*> buttons = view->visibleOptionButtons();
        QCOMPARE(buttons.size(), std::size_t(1));
        QCOMPARE(buttons.front()->accessibleName(), QStringLiteral("Show Options"));
        QVERIFY(buttons.front()->focusPolicy() & Qt::TabFocus);
    }

    void emptyListReloadShowsAUnitAddedMeanwhile() {
        openUnitList();
        auto* states = m_h->find<LoadStateView>("loadStateView");
        QTRY_COMPARE(states->state(), LoadStateView::State::Empty);
        QCOMPARE(m_h->find<QLabel>("emptyText")->text(),
                 QStringLiteral("There is no units yet for this curriculum."));

        // The unit is added straight into the store after the list has loaded, so only the reload
        // can bring it in.
        Unit unit = Unit::fromMap(unitData(QStringLiteral("1"), "Added elsewhere"));
        await(addUnit(m_h->fixture().store(), unit));
        QTest::mouseClick(m_h->find<QAbstractButton>("reloadButton"), Qt::LeftButton);
        // After the reload the view moves from Empty to Loaded and shows one card.
        QTRY_COMPARE(states->state(), LoadStateView::State::Loaded);
        QCOMPARE(m_h->find<OptionsListView>("unitCards")->model()->rowCount(), 1);
    }

    void backArrowShowsTheCurricula() {
        openUnitList();
        QTest::mouseClick(m_h->find<QPushButton>("unitsBack"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("curriculumsScreen"));
        // The back arrow leaves the curricula screen as the navigator's only screen.
        QCOMPARE(m_h->navigator().count(), 1);
    }

    void addNewUnitOpensAnEmptyEditorInFocusMode() {
        openUnitList();
        QTest::mouseClick(m_h->find<QPushButton>("addNewUnit"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addUnitScreen"));
        QVERIFY(focusModeOn());

        QCOMPARE(m_h->find<QLabel>("unitEditorTitle")->text(),
                 QStringLiteral("Adding new Unit in 3rd Grade"));
        QCOMPARE(m_h->find<FormField>("unitTitle")->text(), QString());
        QCOMPARE(m_h->find<FormField>("unitDescription")->text(), QString());
        QCOMPARE(m_h->find<ChoiceField>("unitType")->selected(), QStringLiteral("Please select a type"));
        QCOMPARE(m_h->find<ChoiceField>("unitNumber")->selected(), QStringLiteral("Please select a number"));
        // Index 0 is the prompt and index n is the number n, as the save rows show, so there are
        // 13 entries.
        QCOMPARE(m_h->find<ChoiceField>("unitNumber")->count(), 13);
        QCOMPARE(m_h->find<QPushButton>("submitUnit")->text(), QStringLiteral("Add Unit"));
        // The downloadables section is absent while adding and appears only when editing.
        QVERIFY(!m_h->top()->findChild<QWidget*>(QStringLiteral("unitDownloadables")));

        // The drawer ignores its entries while the editor is open.
        QWidget* editor = m_h->top();
        QTest::mouseClick(m_h->find<QAbstractButton>("drawerDashboard"), Qt::LeftButton);
        letDelayedReplacesRun();
        QCOMPARE(m_h->top(), editor);
    }

    void emptyTitleWritesNothing() {
        openEditor();
        QTest::mouseClick(m_h->find<QPushButton>("submitUnit"), Qt::LeftButton);
        // An empty title shows the required-field error, stores nothing and keeps both the editor
        // and focus mode.
        QCOMPARE(m_h->find<FormField>("unitTitle")->errorText(), QStringLiteral("Field is required"));
        letDelayedReplacesRun();
        QCOMPARE(m_h->top()->objectName(), QStringLiteral("addUnitScreen"));
        QVERIFY(storedIds(*m_h, "Units").isEmpty());
        QVERIFY(focusModeOn());
    }

    void addedUnitIsSavedAsTheFormSays_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("numberIndex");
        QTest::addColumn<json>("expected");
        // Title and description are trimmed; type index 1 is "Normal Unit" and number index 10 is
        // "10".
        QTest::newRow("picked and trimmed") << "  Creation  "
                                            << "\n Light and water \n"
                                            << 1 << 10
                                            << json{{"number", "10"},
                                                    {"name", "Creation"},
                                                    {"type", "Normal Unit"},
                                                    {"description", "Light and water"}};
        // Index 0 on both choices saves the prompt texts exactly as shown.
        QTest::newRow("prompts kept") << "Feasts"
                                      << "" << 0 << 0
                                      << json{{"number", "Please select a number"},
                                              {"name", "Feasts"},
                                              {"type", "Please select a type"},
                                              {"description", ""}};
        // A title of spaces is saved as an empty name, unlike an empty title, which saves nothing;
        // type index 2 is "Seasonal Unit".
        QTest::newRow("spaces-only title")
            << "   "
            << "" << 2 << 1
            << json{{"number", "1"}, {"name", ""}, {"type", "Seasonal Unit"}, {"description", ""}};
    }

    void addedUnitIsSavedAsTheFormSays() {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(int, typeIndex);
        QFETCH(int, numberIndex);
        QFETCH(const json, expected);
        openEditor();
        // keyClicks types the title so the field's editing signals fire, while the description is
        // set directly.
        QTest::keyClicks(m_h->find<FormField>("unitTitle")->editor(), title);
        m_h->find<FormField>("unitDescription")->setText(description);
        m_h->find<ChoiceField>("unitType")->setCurrentIndex(typeIndex);
        m_h->find<ChoiceField>("unitNumber")->setCurrentIndex(numberIndex);
        QTest::mouseClick(m_h->find<QPushButton>("submitUnit"), Qt::LeftButton);

        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QVERIFY(!focusModeOn());
        const QStringList ids = storedIds(*m_h, "Units");
        QCOMPARE(ids.size(), 1);
        const Unit saved = *storedUnit(*m_h, ids.front());
        // The whole stored unit, field by field, stamped with u1 and today's date as
        // updateStampDate formats it.
        const json whole = {{"number", expected["number"]},
                            {"name", expected["name"]},
                            {"type", expected["type"]},
                            {"curriculumId", "c1"},
                            {"description", expected["description"]},
                            {"lastUpdatedBy", "u1"},
                            {"lastUpdatedAt", updateStampDate(QDate::currentDate()).toStdString()}};
        // Comparing the dumped text makes key order part of the check.
        QCOMPARE(QString::fromStdString(saved.toJson().dump()), QString::fromStdString(whole.dump()));
        QTRY_COMPARE(m_h->find<OptionsListView>("unitCards")->model()->rowCount(), 1);
    }

    void editOpensPrefilledAndSavesUnderTheSameId_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("type");
        // Values among the choices and values outside them, such as 13 and "Holiday Unit", must
        // both be shown as selected and saved back unchanged.
        QTest::newRow("values among the choices") << "7"
                                                  << "Seasonal Unit";
        QTest::newRow("values written by another program") << "13"
                                                           << "Holiday Unit";
    }

    void editOpensPrefilledAndSavesUnderTheSameId() {
        QFETCH(QString, number);
        QFETCH(QString, type);
        json stored = unitData(number, "Old title", "c1", qPrintable(type), "someone");
        m_h->seed({{"Units", {record("u7", stored)}}});
        OptionsListView* view = openUnitList();
        QTRY_COMPARE(view->model()->rowCount(), 1);
        chooseCardOption(*view, 0, QStringLiteral("Edit"));
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addUnitScreen"));
        QVERIFY(focusModeOn());
        // Once the editor has opened, the "unit" entry is an empty object.
        QCOMPARE(entry("unit"), json::object());

        QCOMPARE(m_h->find<QLabel>("unitEditorTitle")->text(), QStringLiteral("Editing a 3rd Grade Unit"));
        QCOMPARE(m_h->find<FormField>("unitTitle")->text(), QStringLiteral("Old title"));
        QCOMPARE(m_h->find<FormField>("unitDescription")->text(),
                 QStringLiteral("What the learners take home"));
        QCOMPARE(m_h->find<ChoiceField>("unitType")->selected(), type);
        QCOMPARE(m_h->find<ChoiceField>("unitNumber")->selected(), number);
        QCOMPARE(m_h->find<QPushButton>("submitUnit")->text(), QStringLiteral("Update Unit"));
        QVERIFY(m_h->find<QWidget>("unitDownloadables")->isVisible());

        QLineEdit* title = qobject_cast<QLineEdit*>(m_h->find<FormField>("unitTitle")->editor());
        // The field is cleared first, since keyClicks would otherwise append to "Old title".
        title->clear();
        QTest::keyClicks(title, QStringLiteral("New title"));
        QTest::mouseClick(m_h->find<QPushButton>("submitUnit"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));

        // Updating keeps the single id u7 rather than adding a record.
        QCOMPARE(storedIds(*m_h, "Units"), QStringList{"u7"});
        const Unit saved = *storedUnit(*m_h, QStringLiteral("u7"));
        QCOMPARE(saved.name, QStringLiteral("New title"));
        QCOMPARE(saved.number, number);
        QCOMPARE(saved.type, type);
        // The editor becomes the current user u1, and the date becomes today.
        QCOMPARE(saved.lastUpdatedBy, QStringLiteral("u1"));
        QCOMPARE(saved.lastUpdatedAt, updateStampDate(QDate::currentDate()));
    }

    void editSetsTheChosenCurriculum() {
        // The unit is stored under another curriculum while the chosen one is c1; saving without
        // changes must write c1 into it.
        m_h->seed({{"Units", {record("u1", unitData(QStringLiteral("2"), "Moved", "old-curriculum"))}}});
        json opened = {{"id", "u1"}};
        opened.update(unitData(QStringLiteral("2"), "Moved", "old-curriculum"));
        setEntry("unit", opened);
        setEntry("choosenCurriculum", chosenCurriculumEntry());
        setEntry("lockNavigation", {{"status", true}});
        // The shell replaces the top screen with the editor, which reads the preset "unit",
        // "choosenCurriculum" and "lockNavigation" entries.
        m_h->shell().replace(ScreenId::AddUnit);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addUnitScreen"));
        QTest::mouseClick(m_h->find<QPushButton>("submitUnit"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QCOMPARE(storedUnit(*m_h, QStringLiteral("u1"))->curriculumId, chosenId);
    }

    void newDocumentShowsOnlyAfterRefresh() {
        m_h->seed({{"Units", {record("u1", unitData(QStringLiteral("1"), "With documents"))}}});
        OptionsListView* view = openUnitList();
        QTRY_COMPARE(view->model()->rowCount(), 1);
        chooseCardOption(*view, 0, QStringLiteral("Edit"));
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addUnitScreen"));
        auto* table = m_h->find<DocumentsTable>("documentsTable");
        // In edit mode the document table loads and starts in the Empty state.
        QTRY_COMPARE(table->panel().states().state(), LoadStateView::State::Empty);

        QTest::mouseClick(m_h->find<QPushButton>("addNewDocument"), Qt::LeftButton);
        QTRY_VERIFY(m_h->dialogs().current());
        // Adding a document records the unit as the reference before the dialog opens; cancelling
        // it leaves the table unchanged.
        QCOMPARE(entry("choosenDocumentRef"), (json{{"refType", "unit"}, {"refId", "u1"}}));
        QTest::mouseClick(m_h->findInDialog<QPushButton>("cancelDocument"), Qt::LeftButton);
        QTRY_VERIFY(!m_h->dialogs().current());

        Document document = Document::fromMap(documentData("unit", "u1"));
        await(addDocument(m_h->fixture().store(), document));
        letDelayedReplacesRun();
        // A document written to the store meanwhile does not show up on its own; only the refresh
        // button loads it.
        QCOMPARE(table->documents().size(), std::size_t(0));
        QTest::mouseClick(m_h->find<QPushButton>("refreshDocuments"), Qt::LeftButton);
        QTRY_COMPARE(table->documents().size(), std::size_t(1));
    }

    void focusModeDialogCancelKeepsAndSureLeaves() {
        openEditor();
        QTest::keyClicks(m_h->find<FormField>("unitTitle")->editor(), QStringLiteral("Unsaved"));
        QWidget* editor = m_h->top();

        // The preset answer settles the leave-confirmation: Cancel keeps the editor, its typed
        // title and focus mode.
        m_h->dialogs().setNextAnswer(QStringLiteral("Cancel"));
        QTest::mouseClick(m_h->find<QPushButton>("unitEditorBack"), Qt::LeftButton);
        letDelayedReplacesRun();
        QCOMPARE(m_h->top(), editor);
        QVERIFY(focusModeOn());
        QCOMPARE(m_h->find<FormField>("unitTitle")->text(), QStringLiteral("Unsaved"));

        // "Sure" leaves without saving and ends focus mode.
        m_h->dialogs().setNextAnswer(QStringLiteral("Sure"));
        QTest::mouseClick(m_h->find<QPushButton>("unitEditorBack"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QVERIFY(!focusModeOn());
        QVERIFY(storedIds(*m_h, "Units").isEmpty());
    }

    void doublePressAddsOneUnit() {
        openEditor();
        QTest::keyClicks(m_h->find<FormField>("unitTitle")->editor(), QStringLiteral("Once"));
        auto* submit = m_h->find<QPushButton>("submitUnit");
        // Two quick clicks on submit must still store exactly one unit.
        QTest::mouseClick(submit, Qt::LeftButton);
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QTRY_COMPARE(m_h->find<OptionsListView>("unitCards")->model()->rowCount(), 1);
        // Both the card count and the store hold one unit.
        QCOMPARE(storedIds(*m_h, "Units").size(), 1);
    }

    void saveShortcutActsOnlyInTheEditorShown() {
        openEditor();
        QTest::keyClicks(m_h->find<FormField>("unitTitle")->editor(), QStringLiteral("By keyboard"));
        // The Save key sequence sent to the window saves from the editor shown.
        QTest::keySequence(m_h->window(), QKeySequence::Save);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QCOMPARE(storedIds(*m_h, "Units").size(), 1);

        // The editor stays under the pushed list, unseen; its shortcut must not save again.
        QWidget* list = m_h->top();
        QTest::keySequence(m_h->window(), QKeySequence::Save);
        letDelayedReplacesRun();
        // The list remains on top, and the store still holds one unit.
        QCOMPARE(m_h->top(), list);
        QCOMPARE(storedIds(*m_h, "Units").size(), 1);
    }

    void failedSaveKeepsTheEditor() {
        openEditor();
        QTest::keyClicks(m_h->find<FormField>("unitTitle")->editor(), QStringLiteral("Kept"));
        m_h->find<ChoiceField>("unitNumber")->setCurrentIndex(4);
        QWidget* editor = m_h->top();
        // The server stops after the form is filled, so every save fails.
        m_h->fixture().server().stop();

        // Two attempts are made, and the bar is hidden before each one, so the second failure must
        // show the bar again and the editor must accept a retry.
        for (int attempt = 0; attempt < 2; ++attempt) {
            m_h->messageBar().hide();
            QTest::mouseClick(m_h->find<QPushButton>("submitUnit"), Qt::LeftButton);
            QTRY_VERIFY(m_h->messageBar().isVisible());
            QCOMPARE(m_h->messageBar().text(), QStringLiteral("The unit was not saved"));
        }
        // After the failures, the editor, focus mode, title and chosen number are all kept.
        QCOMPARE(m_h->top(), editor);
        QVERIFY(focusModeOn());
        QCOMPARE(m_h->find<FormField>("unitTitle")->text(), QStringLiteral("Kept"));
        QCOMPARE(m_h->find<ChoiceField>("unitNumber")->selected(), QStringLiteral("4"));
    }

    void attachDocumentThenCancelChangesNothing() {
        m_h->seed({{"Units", {record("u1", unitData(QStringLiteral("1"), "Attach here"))}}});
        OptionsListView* view = openUnitList();
        QTRY_COMPARE(view->model()->rowCount(), 1);
        const QStringList before = cardTexts(*view);
        // Attach Document records the unit as the document reference; cancelling leaves the cards,
        // the store and focus mode unchanged.
        chooseCardOption(*view, 0, QStringLiteral("Attach Document"));
        QTRY_VERIFY(m_h->dialogs().current());
        QCOMPARE(entry("choosenDocumentRef"), (json{{"refType", "unit"}, {"refId", "u1"}}));
        QTest::mouseClick(m_h->findInDialog<QPushButton>("cancelDocument"), Qt::LeftButton);
        QTRY_VERIFY(!m_h->dialogs().current());
        QCOMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QCOMPARE(cardTexts(*view), before);
        QVERIFY(!focusModeOn());
        QVERIFY(storedIds(*m_h, "Documents").isEmpty());
    }

    void viewLessonsHandsTheUnitOn() {
        m_h->seed({{"Units", {record("u1", unitData(QStringLiteral("1"), "Lessons here"))}}});
        OptionsListView* view = openUnitList();
        QTRY_COMPARE(view->model()->rowCount(), 1);
        chooseCardOption(*view, 0, QStringLiteral("View lessons"));
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
        // View lessons writes the unit into "choosenUnit" and opens the lessons list without focus
        // mode.
        QCOMPARE(entry("choosenUnit")["id"], json("u1"));
        QCOMPARE(entry("choosenUnit")["name"], json("Lessons here"));
        QVERIFY(!focusModeOn());
    }

    void deleteRemovesTheUnitWithItsLessonsAndDocuments_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Delete") << "Delete";
    }

    void deleteRemovesTheUnitWithItsLessonsAndDocuments() {
        QFETCH(QString, answer);
        // Units u1 and u2 each have one lesson, plus documents on both the unit and its lesson;
        // deleting u1 must also remove l1, d1 on u1 and d2 on l1.
        m_h->seed({{"Units",
                    {record("u1", unitData(QStringLiteral("1"), "Goes")),
                     record("u2", unitData(QStringLiteral("2"), "Stays"))}},
                   {"Lessons", {record("l1", lessonData("u1")), record("l2", lessonData("u2"))}},
                   {"Documents",
                    {record("d1", documentData("unit", "u1")), record("d2", documentData("lesson", "l1")),
                     record("d3", documentData("unit", "u2")), record("d4", documentData("lesson", "l2"))}}});
        OptionsListView* view = openUnitList();
        QTRY_COMPARE(view->model()->rowCount(), 2);
        QWidget* list = m_h->top();
        // Row 0 is u1, since "1" sorts before "2".
        chooseCardOption(*view, 0, QStringLiteral("Delete"));
        QTRY_VERIFY(m_h->dialogs().current());
        QCOMPARE(m_h->dialogs().current()->windowTitle(), QStringLiteral("Unit Deletion"));
        // Clicks the dialog button that carries the answer's text.
        QVERIFY(m_h->answerDialog(answer));

        if (answer == QLatin1String("Cancel")) {
            letDelayedReplacesRun();
            // Cancel leaves the same list widget on top and all seeded records in place.
            QCOMPARE(m_h->top(), list);
            QCOMPARE(storedIds(*m_h, "Units"), QStringList({"u1", "u2"}));
            QCOMPARE(storedIds(*m_h, "Lessons"), QStringList({"l1", "l2"}));
            QCOMPARE(storedIds(*m_h, "Documents"), QStringList({"d1", "d2", "d3", "d4"}));
            return;
        }
        // After Delete a different listing widget is on top, so the list was rebuilt rather than
        // reused.
        QTRY_VERIFY(m_h->top() != list);
        QCOMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        // Documents and lessons are polled, since they may be removed after the unit.
        QTRY_COMPARE(storedIds(*m_h, "Documents"), QStringList({"d3", "d4"}));
        QTRY_COMPARE(storedIds(*m_h, "Lessons"), QStringList{"l2"});
        QCOMPARE(storedIds(*m_h, "Units"), QStringList{"u2"});
    }

    void everyControlHasANameAndTakesTab_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("fewestControls");
        QTest::newRow("chooser") << "chooser" << 2;
        QTest::newRow("unit list") << "list" << 3;
        QTest::newRow("editor, add mode") << "add" << 6;
        // Edit mode needs more controls than add mode, as it adds the document parts.
        QTest::newRow("editor, edit mode") << "edit" << 8;
    }

    void everyControlHasANameAndTakesTab() {
        QFETCH(QString, screen);
        QFETCH(int, fewestControls);
        m_h->seed({{"Curricula", {record("c1", bareCurriculum("Walking with God", "3rd Grade"))}},
                   {"Units", {record("u1", unitData(QStringLiteral("2"), "Named"))}}});
        if (screen == QLatin1String("chooser")) {
            openChooser();
            QTRY_VERIFY(m_h->find<QComboBox>("curriculumList")->isVisible());
        } else if (screen == QLatin1String("list")) {
            OptionsListView* cards = openUnitList();
            QTRY_COMPARE(cards->model()->rowCount(), 1);
        } else {
            if (screen == QLatin1String("edit")) {
                json opened = {{"id", "u1"}};
                opened.update(unitData(QStringLiteral("2"), "Named"));
                setEntry("unit", opened);
            }
            openEditor();
        }
        // The drawer is checked by its own tests; this screen's body is what counts here.
        int checked = 0;
        // Visits every descendant of the screen; buttons, combo boxes, line edits and plain-text
        // edits count as controls.
        for (QWidget* control : m_h->top()->findChildren<QWidget*>()) {
            auto* button = qobject_cast<QAbstractButton*>(control);
            const bool interactive = button || qobject_cast<QComboBox*>(control) ||
                                     qobject_cast<QLineEdit*>(control) ||
                                     qobject_cast<QPlainTextEdit*>(control);
            // Hidden controls and those under the drawer are skipped.
            if (!interactive || !control->isVisibleTo(m_h->top()) || isInDrawer(control))
                continue;
            ++checked;
            // The accessible name is taken first; a button without one may rely on its text, and
            // any other control needs an accessible name.
            const QString name = !control->accessibleName().isEmpty() ? control->accessibleName()
                                 : button                             ? button->text()
                                                                      : QString();
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        }
        // Requiring at least fewestControls stops a screen that built no controls from passing
        // with nothing checked.
        QVERIFY(checked >= fewestControls);
    }

private:
    // Treats anything under a widget named "headerWidget" as part of the drawer by walking up the
    // parent chain.
    static bool isInDrawer(const QWidget* control) {
        for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
            if (widget->objectName() == QLatin1String("headerWidget"))
                return true;
        }
        return false;
    }

    void openChooser() {
        // Opens the chooser through the drawer entry, as a user would.
        QTest::mouseClick(m_h->find<QAbstractButton>("drawerUnits"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("chooseCurriculumUnitsScreen"));
    }

    // Returns nullptr when the listing screen does not appear within qWaitFor's default timeout,
    // because the QTRY_ macros return without a value and cannot be used in a function that
    // returns a pointer.
    OptionsListView* openUnitList() {
        setEntry("choosenCurriculum", chosenCurriculumEntry());
        m_h->shell().replace(ScreenId::UnitsListing);
        if (!QTest::qWaitFor(
                [this] { return m_h->top()->objectName() == QLatin1String("unitsListingScreen"); }))
            return nullptr;
        return m_h->find<OptionsListView>("unitCards");
    }

    void openEditor() {
        setEntry("choosenCurriculum", chosenCurriculumEntry());
        // Focus mode is written here before the replace, since the editor tests expect it to be on
        // while the editor is open.
        setEntry("lockNavigation", {{"status", true}});
        m_h->shell().replace(ScreenId::AddUnit);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addUnitScreen"));
    }

    std::unique_ptr<ShellHarness> m_h;
};

QTEST_MAIN(UnitsTest)
#include "units_test.moc"
