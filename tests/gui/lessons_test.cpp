/*
 * Drives the lessons feature through the application shell: the chooser that picks a curriculum
 * and a unit, the lesson list of that unit, and the five-step lesson editor with its overview and
 * downloadables. Each test gets a fresh harness in init, seeds the fixture store with records
 * built by the helpers below, and writes shell entries before replacing the top screen. Those
 * entries are the chosen curriculum, the chosen unit, the lesson and lockNavigation. Results are
 * read back from the store, from the entries and from widgets found by object name, with QTRY
 * waits wherever screens load or replace later.
 */
#include "components/common/choice_field.h"
#include "components/common/form_field.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "components/documents/documents_table.h"
#include "components/documents/record_documents_section.h"
#include "components/lessons/chooser_drop_down.h"
#include "components/lessons/lesson_form_widget.h"
#include "components/lessons/lesson_paragraph.h"
#include "components/lessons/lesson_step_header.h"
#include "helpers/update_stamp_date.h"
#include "main/theme.h"
#include "models/document_model.h"
#include "models/lesson_model.h"
#include "sample_records.h"
#include "shell_harness.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {

// Id of the unit that every lesson test works under. chooseCurriculumAndUnit writes it as the
// chosen unit, and storedLessons reads the lessons stored under it.
const char* const unitId = "unit2";

// Data part of a unit record. The number and the curriculum id vary, so the chooser can show
// several units spread over two curricula.
json unitData(const char* number, const char* curriculumId) {
    return {{"number", number},
            {"name", "A unit"},
            {"type", "Normal Unit"},
            {"curriculumId", curriculumId},
            {"description", ""},
            {"lastUpdatedBy", "u1"},
            {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
}

// Data part of a lesson document attached to the given lesson id. The delete test counts these
// records to check that a lesson's documents go with it.
json documentData(const char* refId) {
    return {{"name", "Handout"},     {"type", "PDF"},         {"docRefSubType", "printables"},
            {"refType", "lesson"},   {"refId", refId},        {"link", "https://example.org/handout.pdf"},
            {"docStatus", "active"}, {"lastUpdatedBy", "u1"}, {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
}

// Wraps data and its id in the shape the harness seed takes: an object with an id and a data
// field.
json record(const char* id, const json& data) {
    return {{"id", id}, {"data", data}};
}

// Reads every lesson stored under unitId straight from the store, awaiting the asynchronous query.
// Tests thus check what was saved, not what a screen shows.
std::vector<Lesson> storedLessons(ShellHarness& h) {
    return await(getAllLessonsOfUnit(h.fixture().store(), QString::fromLatin1(unitId)));
}

// Counts the records of a collection by listing at most 1000 of them. That is far above anything
// these tests seed, so the count is exact here.
int storedCount(ShellHarness& h, const char* collection) {
    return int(await(h.fixture().store().listDocuments(QString::fromLatin1(collection), 1000)).size());
}

// Focus mode is the status flag of the lockNavigation entry. A missing flag reads as false.
bool focusModeOn() {
    return entry("lockNavigation").value("status", false);
}

// Waits long enough for a delayed replace that must not happen to have happened.
void letDelayedReplacesRun() {
    // Waits five times the harness's replace delay. Tests that expect no screen change wait this
    // long before comparing the top screen, so a late replace would already be visible.
    QTest::qWait(int(5 * ShellHarness::shortTimings.replaceDelay.count()));
}

// Opens the options menu of the card in the given row and waits until it is the active popup. It
// then triggers the first action whose text matches, and fails the test when no action matches.
void chooseCardOption(OptionsListView& view, int row, const QString& text) {
    view.openOptions(row);
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const auto actions = menu->actions();
    const auto chosen = std::find_if(actions.begin(), actions.end(),
                                     [&text](const QAction* action) { return action->text() == text; });
    QVERIFY(chosen != actions.end());
    (*chosen)->trigger();
}

// Display text of each card, read from column 0 of the list's model in model order.
QStringList cardTexts(const OptionsListView& view) {
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts.append(view.model()->index(row, 0).data().toString());
    return texts;
}

// Item texts of a combo box in order. The placeholder text is not an item, so it never appears
// here.
QStringList itemTexts(const QComboBox& list) {
    QStringList texts;
    for (int index = 0; index < list.count(); ++index)
        texts.append(list.itemText(index));
    return texts;
}

// Selects the item with the given text, and fails the test with that text when no such item
// exists. setCurrentIndex emits currentIndexChanged as a user pick does.
void pick(QComboBox& list, const QString& text) {
    const int index = list.findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    list.setCurrentIndex(index);
}

} // namespace

// Qt Test calls init before and cleanup after each private slot. Each test therefore works on a
// new harness with one known user, who is also the signed-in user, and with a blank lesson entry.
class LessonsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_h = std::make_unique<ShellHarness>(true);
        setEntry("users",
                 {{"users", json::array({{{"id", "u1"}, {"name", "Mariam"}, {"email", "m@example.org"}}})}});
        setEntry("user", {{"id", "u1"}, {"name", "Mariam"}, {"email", "m@example.org"}});
        setEntry("lesson", json::object());
    }
    void cleanup() { m_h.reset(); }

    // ---- the unit chooser ----

    void chooserShowsPromptHintsAndEveryUnit() {
        // Two curricula and three units are seeded: two units under c1 and one under c2.
        seedChooserContent();
        openChooser();
        QCOMPARE(m_h->find<QLabel>("chooserPrompt")->text(),
                 QStringLiteral("Please choose a curriculum and a unit to show lessons"));
        // loadedList waits until each drop-down stops loading and then hands back its combo box.
        QComboBox* curricula = loadedList("curriculumChoice");
        QComboBox* units = loadedList("unitChoice");
        QCOMPARE(curricula->placeholderText(), QStringLiteral("Choose a curriculum"));
        QCOMPARE(units->placeholderText(), QStringLiteral("Choose a unit"));
        // Nothing is picked at first. Both current indexes are -1, so the placeholders show.
        QCOMPARE(curricula->currentIndex(), -1);
        QCOMPARE(units->currentIndex(), -1);
        // Each curriculum is shown as type > grade > name.
        QCOMPARE(itemTexts(*curricula),
                 QStringList({QStringLiteral("Sunday School Curriculum > 10th Grade > Growing"),
                              QStringLiteral("Sunday School Curriculum > 3rd Grade > Walking")}));
        // Before a curriculum is picked, the units of every curriculum.
        QCOMPARE(itemTexts(*units),
                 QStringList({QStringLiteral("Normal Unit > Unit 1"), QStringLiteral("Normal Unit > Unit 2"),
                              QStringLiteral("Normal Unit > Unit 7")}));
    }

    void chooserShowsPlaceholdersWhileLoading() {
        // Nothing is seeded, so both lists end up with no content.
        openChooser();
        auto* curricula = m_h->find<ChooserDropDown>("curriculumChoice");
        // The lists are asked for as the chooser opens; their places hold the placeholders meanwhile.
        QVERIFY(curricula->isLoading());
        QCOMPARE(curricula->currentWidget()->objectName(), QStringLiteral("curriculumChoicePlaceholder"));
        QVERIFY(m_h->find<ChooserDropDown>("unitChoice")->isLoading());
        // An empty store leaves both places blank once loaded.
        QTRY_VERIFY(!curricula->isLoading());
        // An empty result leaves the load view in Loading rather than Empty, and the combo box
        // stays hidden.
        QCOMPARE(curricula->states().state(), LoadStateView::State::Loading);
        QVERIFY(!loadedList("curriculumChoice")->isVisible());
    }

    void pickingACurriculumNarrowsTheUnitsAndResetsThePick() {
        seedChooserContent();
        openChooser();
        QComboBox* curricula = loadedList("curriculumChoice");
        QComboBox* units = loadedList("unitChoice");
        // A unit of c2 is picked first, so the test can watch the later curriculum pick clear it.
        pick(*units, QStringLiteral("Normal Unit > Unit 7"));

        pick(*curricula, QStringLiteral("Sunday School Curriculum > 3rd Grade > Walking"));
        // Picking Walking (c1) narrows the units to its two and clears the earlier unit pick.
        QTRY_COMPARE(itemTexts(*units), QStringList({QStringLiteral("Normal Unit > Unit 1"),
                                                     QStringLiteral("Normal Unit > Unit 2")}));
        QCOMPARE(units->currentIndex(), -1);
        pick(*units, QStringLiteral("Normal Unit > Unit 2"));

        // Switching to Growing (c2) leaves only Unit 7 and clears the Unit 2 pick again.
        pick(*curricula, QStringLiteral("Sunday School Curriculum > 10th Grade > Growing"));
        QTRY_COMPARE(itemTexts(*units), QStringList({QStringLiteral("Normal Unit > Unit 7")}));
        QCOMPARE(units->currentIndex(), -1);

        // The old unit pick is gone: with only the curriculum picked, the chooser stays.
        QWidget* chooser = m_h->top();
        // With only a curriculum picked, the button must not move on. The unit entry it writes
        // must carry a null id, not the cleared pick.
        QTest::mouseClick(m_h->find<QPushButton>("getLessonsList"), Qt::LeftButton);
        letDelayedReplacesRun();
        QCOMPARE(m_h->top(), chooser);
        QVERIFY(entry("choosenUnit")["id"].is_null());
    }

    void getLessonsListNeedsBothPicks_data() {
        // Four rows cover every combination of the two picks. Only the row with both picks opens
        // the lesson list.
        QTest::addColumn<bool>("pickCurriculum");
        QTest::addColumn<bool>("pickUnit");
        QTest::newRow("both") << true << true;
        QTest::newRow("only the curriculum") << true << false;
        QTest::newRow("only the unit") << false << true;
        QTest::newRow("nothing") << false << false;
    }

    void getLessonsListNeedsBothPicks() {
        QFETCH(bool, pickCurriculum);
        QFETCH(bool, pickUnit);
        seedChooserContent();
        openChooser();
        QComboBox* curricula = loadedList("curriculumChoice");
        QComboBox* units = loadedList("unitChoice");
        if (pickCurriculum) {
            pick(*curricula, QStringLiteral("Sunday School Curriculum > 3rd Grade > Walking"));
            // Waits for the units to narrow to c1's two before picking one, because the narrowing
            // resets any unit pick.
            QTRY_COMPARE(units->count(), 2);
        }
        if (pickUnit)
            pick(*units, QStringLiteral("Normal Unit > Unit 2"));

        QWidget* chooser = m_h->top();
        QTest::mouseClick(m_h->find<QPushButton>("getLessonsList"), Qt::LeftButton);
        // Both entries are written on every press, picked or blank.
        const json curriculum = entry("choosenCurriculum");
        const json unit = entry("choosenUnit");
        // A blank pick writes a null id together with an empty name or number.
        QCOMPARE(curriculum["id"], pickCurriculum ? json("c1") : json());
        QCOMPARE(curriculum["name"], pickCurriculum ? json("Walking") : json(""));
        QCOMPARE(unit["id"], pickUnit ? json(unitId) : json());
        QCOMPARE(unit["number"], pickUnit ? json("2") : json(""));
        if (pickCurriculum && pickUnit) {
            // Right after the click the chooser is still on top. The replace comes after a delay,
            // so QTRY waits for the lesson list.
            QCOMPARE(m_h->top(), chooser);
            QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
            // The head title joins the grade of curriculum c1 with the number of the chosen unit.
            QCOMPARE(m_h->find<QLabel>("lessonsHeadTitle")->text(),
                     QStringLiteral("3rd Grade - Unit 2 Lessons"));
        } else {
            letDelayedReplacesRun();
            QCOMPARE(m_h->top(), chooser);
        }
    }

    void chooserFailureShowsTheErrorWithReload() {
        // The server is stopped before the chooser opens, so both lists fail to load.
        m_h->fixture().server().stop();
        openChooser();
        auto* curricula = m_h->find<ChooserDropDown>("curriculumChoice");
        QTRY_COMPARE(curricula->states().state(), LoadStateView::State::Failed);
        QTRY_COMPARE(m_h->find<ChooserDropDown>("unitChoice")->states().state(),
                     LoadStateView::State::Failed);
        // The failed page shows the error label together with its reload button.
        QVERIFY(curricula->findChild<QLabel*>(QStringLiteral("loadError"))->isVisible());
        auto* retry = curricula->findChild<QWidget*>(QStringLiteral("failedPage"))
                          ->findChild<QAbstractButton*>(QStringLiteral("reloadButton"));
        QVERIFY(retry && retry->isVisible());
        QTest::mouseClick(retry, Qt::LeftButton);
        // The click starts a new load at once. It fails again because the server is still stopped.
        QVERIFY(curricula->isLoading());
        QTRY_COMPARE(curricula->states().state(), LoadStateView::State::Failed);
    }

    // ---- the lesson list ----

    void emptyUnitReloadShowsALessonAddedMeanwhile() {
        // The list of unitId opens with nothing stored, so it shows the empty text.
        OptionsListView* cards = openLessonList();
        auto* states = m_h->find<LoadStateView>("loadStateView");
        QTRY_COMPARE(states->state(), LoadStateView::State::Empty);
        QCOMPARE(m_h->find<QLabel>("emptyText")->text(),
                 QStringLiteral("There is no lessons yet for this curriculum unit."));
        // A lesson is written behind the list's back. Only the reload button brings it into the
        // list.
        m_h->seed({{"Lessons", {record("l1", filledLesson(unitId, "1"))}}});
        QTest::mouseClick(m_h->find<QAbstractButton>("reloadButton"), Qt::LeftButton);
        QTRY_COMPARE(cards->model()->rowCount(), 1);
        QCOMPARE(states->state(), LoadStateView::State::Loaded);
    }

    void lessonsShowInNumberTextOrder() {
        // Lesson numbers are stored as text, and one of them is the number prompt itself. The list
        // must show them as 1, 10, 2 and then the prompt.
        m_h->seed({{"Lessons",
                    {record("a", filledLesson(unitId, "2")),
                     record("b", filledLesson(unitId, "Please select number")),
                     record("c", filledLesson(unitId, "10")), record("d", filledLesson(unitId, "1"))}}});
        OptionsListView* cards = openLessonList();
        QTRY_COMPARE(cards->model()->rowCount(), 4);
        QStringList kinds;
        for (const QString& text : cardTexts(*cards))
            kinds.append(text.section(QStringLiteral(", "), 0, 0));
        QCOMPARE(kinds, QStringList({QStringLiteral("Normal Lesson > Lesson 1"),
                                     QStringLiteral("Normal Lesson > Lesson 10"),
                                     QStringLiteral("Normal Lesson > Lesson 2"),
                                     QStringLiteral("Normal Lesson > Lesson Please select number")}));
    }

    void cardShowsTypeNumberTitleEditorAndDate_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("expected");
        // A card joins type > number, the title in capitals, the editor's name and the date. An
        // editor id that matches no user leaves the name blank between the separators.
        QTest::newRow("known editor")
            << "u1"
            << "Seasonal Lesson > Lesson 3, THE NATIVITY OF CHRIST, Mariam  |  Mon, "
               "Dec 14, 2026";
        QTest::newRow("unknown editor")
            << "nobody"
            << "Seasonal Lesson > Lesson 3, THE NATIVITY OF CHRIST,   |  Mon, Dec 14, "
               "2026";
    }

    void cardShowsTypeNumberTitleEditorAndDate() {
        QFETCH(QString, editor);
        QFETCH(QString, expected);
        m_h->seed({{"Lessons",
                    {record("l1", filledLesson(unitId, "3", "The Nativity of Christ",
                                               editor.toUtf8().constData(), "Seasonal Lesson"))}}});
        OptionsListView* cards = openLessonList();
        QTRY_COMPARE(cards->model()->rowCount(), 1);
        QCOMPARE(cardTexts(*cards).value(0), expected);
        const auto buttons = cards->visibleOptionButtons();
        // Each card has exactly one visible options button. It is named for assistive tools and
        // reachable by Tab.
        QCOMPARE(buttons.size(), std::size_t(1));
        QCOMPARE(buttons.front()->accessibleName(), QStringLiteral("Show Options"));
        QVERIFY(buttons.front()->focusPolicy() & Qt::TabFocus);
    }

    void backArrowShowsTheUnitsAndClosesTheLessons() {
        openLessonList();
        // A QPointer turns null once the lessons screen is deleted, so the wait below can see that
        // it closed.
        const QPointer<QWidget> lessons = m_h->top();
        QTest::mouseClick(m_h->find<QAbstractButton>("lessonsBack"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("unitsListingScreen"));
        QTRY_VERIFY(!lessons);
        // Back replaces the lessons screen rather than stacking on top of it, so the navigator
        // holds a single screen.
        QCOMPARE(m_h->navigator().count(), 1);
    }

    void attachDocumentThenCancelChangesNothing() {
        // Attach Document writes the lesson as the document reference before its dialog shows.
        // Cancel must then leave the screen, the list, focus mode and the store as they were.
        m_h->seed({{"Lessons", {record("l1", filledLesson(unitId, "1"))}}});
        OptionsListView* cards = openLessonList();
        QTRY_COMPARE(cards->model()->rowCount(), 1);
        QWidget* screen = m_h->top();
        chooseCardOption(*cards, 0, QStringLiteral("Attach Document"));
        QTRY_VERIFY(m_h->dialogs().current());
        QCOMPARE(entry("choosenDocumentRef"), json({{"refType", "lesson"}, {"refId", "l1"}}));
        QVERIFY(m_h->answerDialog(QStringLiteral("Cancel")));
        QTRY_VERIFY(!m_h->dialogs().current());
        QCOMPARE(m_h->top(), screen);
        QCOMPARE(cards->model()->rowCount(), 1);
        QVERIFY(!focusModeOn());
        QCOMPARE(storedCount(*m_h, "Documents"), 0);
    }

    void deleteDialog_data() {
        // Cancel keeps both lessons and their documents. Delete removes the first lesson and only
        // its own document.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Cancel") << "Cancel" << false;
        QTest::newRow("Delete") << "Delete" << true;
    }

    void deleteDialog() {
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        // Two lessons with one document each. Deleting the first must remove exactly its own
        // document and leave l2's document in place.
        m_h->seed(
            {{"Lessons", {record("l1", filledLesson(unitId, "1")), record("l2", filledLesson(unitId, "2"))}},
             {"Documents", {record("d1", documentData("l1")), record("d2", documentData("l2"))}}});
        OptionsListView* cards = openLessonList();
        QTRY_COMPARE(cards->model()->rowCount(), 2);
        QWidget* screen = m_h->top();
        chooseCardOption(*cards, 0, QStringLiteral("Delete"));
        QTRY_VERIFY(m_h->dialogs().current());
        QDialog* dialog = m_h->dialogs().current();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Lesson Deletion"));
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Are you sure about deleting this Lesson?")));
        QVERIFY(
            texts.contains(QStringLiteral("By deleting this lesson, you are deleting all its documents.")));
        QVERIFY(m_h->answerDialog(answer));
        if (deleted) {
            // Delete replaces the top screen. In the store only l2 and one document remain.
            QTRY_VERIFY(m_h->top() != screen);
            QTRY_COMPARE(storedCount(*m_h, "Documents"), 1);
            QCOMPARE(storedLessons(*m_h).size(), std::size_t(1));
            QCOMPARE(storedLessons(*m_h).front().id, QStringLiteral("l2"));
        } else {
            // On Cancel nothing moves. After waiting past any delayed replace, the same screen
            // stays and both lessons and both documents remain.
            letDelayedReplacesRun();
            QCOMPARE(m_h->top(), screen);
            QCOMPARE(storedLessons(*m_h).size(), std::size_t(2));
            QCOMPARE(storedCount(*m_h, "Documents"), 2);
        }
    }

    // ---- opening the editor ----

    void addNewLessonOpensAnEmptyEditorInFocusMode() {
        // Add New Lesson opens the editor with navigation locked, on step 0 and not in edit mode.
        openLessonList();
        QTest::mouseClick(m_h->find<QAbstractButton>("addNewLesson"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addLessonScreen"));
        QVERIFY(focusModeOn());
        QCOMPARE(m_h->find<QLabel>("addLessonHeadTitle")->text(),
                 QStringLiteral("Adding new Lesson to Unit 2 of 3rd Grade"));
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        QCOMPARE(form->currentStep(), 0);
        QVERIFY(!form->isEditing());
        QCOMPARE(m_h->find<ChoiceField>("lessonType")->selected(), QStringLiteral("Please select type"));
        // The type field has four items. The number field has 61, and item 60, the last, reads 60.
        QCOMPARE(m_h->find<ChoiceField>("lessonType")->count(), 4);
        QCOMPARE(m_h->find<ChoiceField>("lessonNumber")->selected(), QStringLiteral("Please select number"));
        QCOMPARE(m_h->find<ChoiceField>("lessonNumber")->count(), 61);
        QCOMPARE(m_h->find<ChoiceField>("lessonNumber")->itemText(60), QStringLiteral("60"));
        for (const FormField* field : form->findChildren<FormField*>())
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        // A new lesson gets no downloadables section at all, neither in the form nor as a widget
        // on the screen.
        QVERIFY(!form->downloadables());
        QVERIFY(!m_h->top()->findChild<QWidget*>(QStringLiteral("lessonDownloadables")));
        // The main button's text is read on the overview step, where the button saves instead of
        // moving on.
        form->setCurrentStep(LessonFormWidget::overviewStep);
        QCOMPARE(m_h->find<QPushButton>("lessonMainButton")->text(), QStringLiteral("Add Lesson"));
    }

    void editOpensPrefilledAndSavesUnderTheSameId() {
        // The stored lesson names another editor, so saving must rewrite lastUpdatedBy to the
        // signed-in user.
        m_h->seed({{"Lessons", {record("l1", filledLesson(unitId, "3", "Creation", "someone else"))}}});
        OptionsListView* cards = openLessonList();
        QTRY_COMPARE(cards->model()->rowCount(), 1);
        chooseCardOption(*cards, 0, QStringLiteral("Edit"));
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addLessonScreen"));
        QVERIFY(focusModeOn());
        // The entry was emptied as the editor opened.
        QCOMPARE(entry("lesson"), json::object());
        QCOMPARE(m_h->find<QLabel>("addLessonHeadTitle")->text(),
                 QStringLiteral("Editing a Unit 2 of 3rd Grade Lesson"));
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        QVERIFY(form->isEditing());
        QCOMPARE(m_h->find<FormField>("lessonTitle")->text(), QStringLiteral("Creation"));
        QCOMPARE(m_h->find<ChoiceField>("lessonType")->selected(), QStringLiteral("Normal Lesson"));
        QCOMPARE(m_h->find<ChoiceField>("lessonNumber")->selected(), QStringLiteral("3"));
        QCOMPARE(m_h->find<FormField>("churchFathers")->text(), QStringLiteral("St Basil"));
        QCOMPARE(m_h->find<FormField>("verseToRemember")->text(), QStringLiteral("John 1:1"));
        QCOMPARE(m_h->find<FormField>("homeActivities")->text(), QStringLiteral("Draw"));
        QVERIFY(form->downloadables());
        // Step 3 holds the downloadables section, which shows once that step is current.
        form->setCurrentStep(3);
        QVERIFY(form->downloadables()->isVisible());

        // Every field is written again, the update stamp included.
        m_h->find<FormField>("lessonTitle")->setText(QStringLiteral("  Light and Darkness "));
        // Clearing the prayer field must store an empty string rather than keep the old value.
        m_h->find<FormField>("prayer")->setText(QString());
        m_h->find<ChoiceField>("lessonNumber")->select(QStringLiteral("4"));
        form->setCurrentStep(LessonFormWidget::overviewStep);
        QCOMPARE(m_h->find<QPushButton>("lessonMainButton")->text(), QStringLiteral("Update Lesson"));
        QTest::mouseClick(m_h->find<QPushButton>("lessonMainButton"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
        QVERIFY(!focusModeOn());
        const std::vector<Lesson> lessons = storedLessons(*m_h);
        QCOMPARE(lessons.size(), std::size_t(1));
        const Lesson& saved = lessons.front();
        QCOMPARE(saved.id, QStringLiteral("l1"));
        // The title is saved trimmed of its surrounding spaces.
        QCOMPARE(saved.title, QStringLiteral("Light and Darkness"));
        QCOMPARE(saved.number, QStringLiteral("4"));
        QCOMPARE(saved.servantPreparation.prayer, QString());
        QCOMPARE(saved.servantPreparation.churchFathers, QStringLiteral("St Basil"));
        QCOMPARE(saved.lastUpdatedBy, QStringLiteral("u1"));
        QCOMPARE(saved.lastUpdatedAt, updateStampDate(QDate::currentDate()));
        QCOMPARE(saved.unitId, QString::fromLatin1(unitId));
    }

    void editKeepsATypeOrNumberNotAmongTheChoices() {
        // 61 lies beyond the highest number choice, 60, and Holiday Lesson is not among the preset
        // types. The editor must still select them and save them unchanged.
        m_h->seed(
            {{"Lessons", {record("l1", filledLesson(unitId, "61", "Creation", "u1", "Holiday Lesson"))}}});
        // The lesson entry is written as if the lesson had been opened from the list, and then the
        // editor opens with navigation locked.
        openEditorFor(filledLesson(unitId, "61", "Creation", "u1", "Holiday Lesson"), "l1");
        QCOMPARE(m_h->find<ChoiceField>("lessonType")->selected(), QStringLiteral("Holiday Lesson"));
        QCOMPARE(m_h->find<ChoiceField>("lessonNumber")->selected(), QStringLiteral("61"));
        m_h->find<LessonFormWidget>("lessonForm")->setCurrentStep(LessonFormWidget::overviewStep);
        QTest::mouseClick(m_h->find<QPushButton>("lessonMainButton"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
        const Lesson saved = storedLessons(*m_h).front();
        QCOMPARE(saved.type, QStringLiteral("Holiday Lesson"));
        QCOMPARE(saved.number, QStringLiteral("61"));
    }

    // ---- the five steps ----

    void stepsMoveWithoutValidation() {
        openEditor();
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        auto* next = m_h->find<QPushButton>("lessonMainButton");
        auto* back = m_h->find<QPushButton>("lessonBackButton");
        // Back on step 0 stays on step 0.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(form->currentStep(), 0);
        // Next moves one step at a time through steps 1 to 4 with an empty title. Nothing is
        // validated and nothing is stored along the way.
        for (int step = 1; step <= 4; ++step) {
            QCOMPARE(next->text(), QStringLiteral("Next Section"));
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(form->currentStep(), step);
            QVERIFY(m_h->find<QWidget>(qPrintable(QStringLiteral("lessonStep%1").arg(step)))->isVisible());
        }
        QVERIFY(m_h->find<FormField>("lessonTitle")->errorText().isEmpty());
        QCOMPARE(storedCount(*m_h, "Lessons"), 0);
        // From the overview, Back returns to step 3.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(form->currentStep(), 3);

        // Headers: ticks for the steps passed, active up to the current one; a tap jumps.
        auto* first = m_h->find<LessonStepHeader>("stepHeader0");
        auto* fourth = m_h->find<LessonStepHeader>("stepHeader3");
        auto* overview = m_h->find<LessonStepHeader>("stepHeader4");
        // On step 3, step 0's header is passed and active, step 3's header is active but not yet
        // passed, and the overview's header is inactive.
        QVERIFY(first->isPassed() && first->isActive());
        QVERIFY(!fourth->isPassed() && fourth->isActive());
        QVERIFY(!overview->isActive());
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(form->currentStep(), 0);
        QTest::mouseClick(overview, Qt::LeftButton);
        QCOMPARE(form->currentStep(), 4);
        QVERIFY(overview->isActive() && !overview->isPassed());
        // By keyboard too: Tab goes from header to header, Space presses one.
        m_h->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_h->window()));
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        // Tab moves the focus from the first header to the second, and Space on that header opens
        // step 1.
        QTest::keyClick(first, Qt::Key_Tab);
        auto* second = m_h->find<LessonStepHeader>("stepHeader1");
        QTRY_VERIFY(second->hasFocus());
        QTest::keyClick(second, Qt::Key_Space);
        QCOMPARE(form->currentStep(), 1);
    }

    void inputSurvivesStepChanges() {
        openEditor();
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        // Text typed on step 2 must still be there after leaving that step and coming back.
        form->setCurrentStep(2);
        auto* song = m_h->find<FormField>("song");
        QTest::keyClicks(song->editor(), QStringLiteral("Alleluia"));
        form->setCurrentStep(0);
        form->setCurrentStep(2);
        QCOMPARE(song->text(), QStringLiteral("Alleluia"));
    }

    void emptyTitleReturnsToTheFirstStepAndWritesNothing() {
        openEditor();
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        // Saving with no title jumps back to step 0 with the required error. Other input is kept,
        // nothing is stored and focus mode stays on.
        m_h->find<FormField>("song")->setText(QStringLiteral("Kept"));
        form->setCurrentStep(LessonFormWidget::overviewStep);
        QTest::mouseClick(m_h->find<QPushButton>("lessonMainButton"), Qt::LeftButton);
        QCOMPARE(form->currentStep(), 0);
        QCOMPARE(m_h->find<FormField>("lessonTitle")->errorText(), QStringLiteral("Field is required"));
        QCOMPARE(m_h->find<FormField>("song")->text(), QStringLiteral("Kept"));
        letDelayedReplacesRun();
        QCOMPARE(storedCount(*m_h, "Lessons"), 0);
        QVERIFY(focusModeOn());
    }

    void addedLessonIsSavedAsTheFormSays_data() {
        // The first row stores both prompts as they are. A title of only spaces passes the
        // required check and is stored empty. A title wrapped in tabs and newlines is stored
        // trimmed.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("savedTitle");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::newRow("prompts kept") << "Creation"
                                      << "Creation"
                                      << "Please select type"
                                      << "Please select number";
        QTest::newRow("spaces only") << "   "
                                     << ""
                                     << "Review Lesson"
                                     << "12";
        QTest::newRow("trimmed") << "\t Creation \n"
                                 << "Creation"
                                 << "Normal Lesson"
                                 << "1";
    }

    void addedLessonIsSavedAsTheFormSays() {
        QFETCH(QString, title);
        QFETCH(QString, savedTitle);
        QFETCH(QString, type);
        QFETCH(QString, number);
        openEditor();
        m_h->find<FormField>("lessonTitle")->setText(title);
        m_h->find<ChoiceField>("lessonType")->select(type);
        m_h->find<ChoiceField>("lessonNumber")->select(number);
        // Objectives are set with surrounding spaces and a newline, to check that fields other
        // than the title are trimmed too.
        m_h->find<FormField>("objectives")->setText(QStringLiteral("  Know God \n"));
        saveFromOverview();
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
        QVERIFY(!focusModeOn());
        const std::vector<Lesson> lessons = storedLessons(*m_h);
        QCOMPARE(lessons.size(), std::size_t(1));
        const Lesson& saved = lessons.front();
        QCOMPARE(saved.title, savedTitle);
        QCOMPARE(saved.type, type);
        QCOMPARE(saved.number, number);
        QCOMPARE(saved.unitId, QString::fromLatin1(unitId));
        QCOMPARE(saved.lessonPreparation.objectives, QStringLiteral("Know God"));
        // Fields that were never touched are saved as empty strings.
        QCOMPARE(saved.lessonPreparation.song, QString());
        QCOMPARE(saved.servantPreparation.verseReferences, QString());
        QCOMPARE(saved.homeActivities, QString());
        QCOMPARE(saved.lastUpdatedBy, QStringLiteral("u1"));
        QCOMPARE(saved.lastUpdatedAt, updateStampDate(QDate::currentDate()));
        // The pushed list shows the new lesson.
        auto* cards = m_h->find<OptionsListView>("lessonCards");
        QTRY_COMPARE(cards->model()->rowCount(), 1);
    }

    void twoLessonsMayShareANumber() {
        // Numbers are not unique: a second lesson numbered 5 is saved beside the first one.
        m_h->seed({{"Lessons", {record("l1", filledLesson(unitId, "5"))}}});
        openEditor();
        m_h->find<FormField>("lessonTitle")->setText(QStringLiteral("Second"));
        m_h->find<ChoiceField>("lessonNumber")->select(QStringLiteral("5"));
        saveFromOverview();
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
        const std::vector<Lesson> lessons = storedLessons(*m_h);
        QCOMPARE(lessons.size(), std::size_t(2));
        QCOMPARE(lessons[0].number, QStringLiteral("5"));
        QCOMPARE(lessons[1].number, QStringLiteral("5"));
    }

    void overviewShowsValuesAndEmptyFieldsInRed() {
        openEditor();
        // The title has spaces around it, church fathers holds only spaces, and a type is chosen.
        m_h->find<FormField>("lessonTitle")->setText(QStringLiteral("  Creation  "));
        m_h->find<FormField>("churchFathers")->setText(QStringLiteral("   "));
        m_h->find<ChoiceField>("lessonType")->select(QStringLiteral("Seasonal Lesson"));
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        QTest::mouseClick(m_h->find<LessonStepHeader>("stepHeader4"), Qt::LeftButton);
        QCOMPARE(form->currentStep(), 4);

        // Filled values are shown in the muted colour. A missing value reads Field has no value
        // and is shown in error red.
        const QColor muted = QColor::fromRgba(theme::mutedText);
        const QColor red = QColor::fromRgba(theme::errorRed);
        const auto value = [this](int entry) {
            return m_h->find<LessonParagraph>(qPrintable(QStringLiteral("overviewValue%1").arg(entry)));
        };
        QCOMPARE(value(0)->paragraph(), QStringLiteral("Seasonal Lesson"));
        QCOMPARE(value(0)->colour(), muted);
        QCOMPARE(value(1)->paragraph(), QStringLiteral("Please select number"));
        QCOMPARE(value(2)->paragraph(), QStringLiteral("Creation"));
        QCOMPARE(value(2)->colour(), muted);
        QCOMPARE(value(3)->paragraph(), QStringLiteral("Field has no value"));
        QCOMPARE(value(3)->colour(), red);
        // Spaces are text: trimmed to nothing, not red.
        QCOMPARE(value(4)->paragraph(), QString());
        QCOMPARE(value(4)->colour(), muted);
        // Entry 14 puts a Verse label before its missing-value text.
        QCOMPARE(value(14)->paragraph(), QStringLiteral("Verse: Field has no value"));
        QCOMPARE(value(14)->colour(), red);
        QCOMPARE(value(15)->paragraph(), QStringLiteral("Field has no value"));

        // The step each overview entry's pencil leads back to: entries 0 to 2 go to step 0, 3 to 6
        // to step 1, 7 to 14 to step 2, and 15 to step 3.
        const std::array<int, 16> steps{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3};
        for (int entry = 0; entry < 16; ++entry) {
            // Each pencil leaves the overview, so the loop returns to step 4 before pressing the
            // next one.
            form->setCurrentStep(4);
            auto* pencil = m_h->find<QPushButton>(qPrintable(QStringLiteral("overviewEdit%1").arg(entry)));
            QVERIFY(pencil->accessibleName().startsWith(QStringLiteral("Edit ")));
            QTest::mouseClick(pencil, Qt::LeftButton);
            QCOMPARE(form->currentStep(), steps[std::size_t(entry)]);
        }
    }

    void newDocumentShowsOnlyAfterRefresh() {
        m_h->seed({{"Lessons", {record("l1", filledLesson(unitId, "1"))}}});
        openEditorFor(filledLesson(unitId, "1"), "l1");
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        form->setCurrentStep(3);
        RecordDocumentsSection* downloadables = form->downloadables();
        QVERIFY(downloadables);
        // With no documents stored, the panel settles on Empty and the table is hidden.
        QTRY_COMPARE(downloadables->table().panel().states().state(), LoadStateView::State::Empty);
        // No documents: the table stands nowhere.
        QVERIFY(!downloadables->table().isVisible());

        QTest::mouseClick(m_h->find<QPushButton>("addNewDocument"), Qt::LeftButton);
        QTRY_VERIFY(m_h->dialogs().current());
        // Add New Document writes the lesson as the document reference before its dialog shows.
        QCOMPARE(entry("choosenDocumentRef"), json({{"refType", "lesson"}, {"refId", "l1"}}));
        QVERIFY(m_h->answerDialog(QStringLiteral("Cancel")));
        QTRY_VERIFY(!m_h->dialogs().current());

        // A document is stored behind the table's back. After a wait the table still shows none
        // until Refresh is pressed.
        m_h->seed({{"Documents", {record("d1", documentData("l1"))}}});
        letDelayedReplacesRun();
        QVERIFY(downloadables->table().documents().empty());
        QTest::mouseClick(m_h->find<QPushButton>("refreshDocuments"), Qt::LeftButton);
        QTRY_COMPARE(downloadables->table().documents().size(), std::size_t(1));
        QTRY_VERIFY(downloadables->table().isVisible());

        // The wheel over the rows scrolls the form; it never reloads them as a pull past the top would.
        m_h->seed({{"Documents", {record("d2", documentData("l1"))}}});
        QWidget* rows = downloadables->table().panel().view().viewport();
        // Five wheel steps with an angle delta of 120 each, one notch apiece, are sent straight to
        // the rows' viewport.
        for (int turn = 0; turn < 5; ++turn) {
            QWheelEvent wheel(QPointF(10, 10), rows->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(rows, &wheel);
        }
        // Waits four times the pull-to-refresh wait, then checks that the second document has not
        // come in.
        QTest::qWait(int(4 * ShellHarness::shortTimings.pullToRefreshWait.count()));
        QCOMPARE(downloadables->table().documents().size(), std::size_t(1));
        QTest::mouseClick(m_h->find<QPushButton>("refreshDocuments"), Qt::LeftButton);
        QTRY_COMPARE(downloadables->table().documents().size(), std::size_t(2));
    }

    void focusModeDialogCancelKeepsAndSureLeaves() {
        openEditor();
        // Back in the editor asks whether to exit focus mode. Cancel keeps the editor, the lock
        // and the typed title.
        m_h->find<FormField>("lessonTitle")->setText(QStringLiteral("Unsaved"));
        QWidget* editor = m_h->top();
        QTest::mouseClick(m_h->find<QAbstractButton>("lessonEditorBack"), Qt::LeftButton);
        QTRY_VERIFY(m_h->dialogs().current());
        QCOMPARE(m_h->dialogs().current()->windowTitle(), QStringLiteral("Exit Focus Mode"));
        QVERIFY(m_h->answerDialog(QStringLiteral("Cancel")));
        letDelayedReplacesRun();
        QCOMPARE(m_h->top(), editor);
        QVERIFY(focusModeOn());
        QCOMPARE(m_h->find<FormField>("lessonTitle")->text(), QStringLiteral("Unsaved"));

        QTest::mouseClick(m_h->find<QAbstractButton>("lessonEditorBack"), Qt::LeftButton);
        QTRY_VERIFY(m_h->dialogs().current());
        // Sure leaves for the lesson list, unlocks navigation and saves nothing.
        QVERIFY(m_h->answerDialog(QStringLiteral("Sure")));
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
        QVERIFY(!focusModeOn());
        QCOMPARE(storedCount(*m_h, "Lessons"), 0);
    }

    void doublePressAddsOneLesson() {
        openEditor();
        m_h->find<FormField>("lessonTitle")->setText(QStringLiteral("Once"));
        m_h->find<LessonFormWidget>("lessonForm")->setCurrentStep(LessonFormWidget::overviewStep);
        auto* save = m_h->find<QPushButton>("lessonMainButton");
        // Two quick presses on save must store only one lesson. The wait after the list shows
        // gives any second save time to land before counting.
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("lessonsListingScreen"));
        letDelayedReplacesRun();
        QCOMPARE(storedCount(*m_h, "Lessons"), 1);
    }

    void failedSaveKeepsTheEditor() {
        openEditor();
        m_h->find<FormField>("lessonTitle")->setText(QStringLiteral("Kept"));
        m_h->find<FormField>("lessonBody")->setText(QStringLiteral("Body kept"));
        LessonFormWidget* form = m_h->find<LessonFormWidget>("lessonForm");
        QWidget* editor = m_h->top();
        // The server is stopped before saving, so the save fails. A message shows, and the editor
        // keeps its step, its text and the lock.
        m_h->fixture().server().stop();
        saveFromOverview();
        QTRY_COMPARE(m_h->messageBar().text(), QStringLiteral("The lesson was not saved"));
        QVERIFY(m_h->messageBar().isVisible());
        QCOMPARE(m_h->top(), editor);
        QCOMPARE(form->currentStep(), LessonFormWidget::overviewStep);
        QCOMPARE(m_h->find<FormField>("lessonTitle")->text(), QStringLiteral("Kept"));
        QCOMPARE(m_h->find<FormField>("lessonBody")->text(), QStringLiteral("Body kept"));
        QVERIFY(focusModeOn());
    }

    // ---- keyboard and assistive tools ----

    void everyControlHasANameAndTakesTab_data() {
        // The chooser and the list must show at least three controls, and each editor step at
        // least eight.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("fewestControls");
        QTest::newRow("chooser") << "chooser" << 0 << 3;
        QTest::newRow("lesson list") << "list" << 0 << 3;
        // addRow formats the row name, giving one row for each step of the form.
        for (int step = 0; step < LessonFormWidget::stepCount; ++step)
            QTest::addRow("editor step %d", step) << "edit" << step << 8;
    }

    void everyControlHasANameAndTakesTab() {
        QFETCH(QString, screen);
        QFETCH(int, step);
        QFETCH(int, fewestControls);
        // One curriculum, one unit and one lesson are seeded, so every screen under test has
        // content to show.
        m_h->seed({{"Curricula", {record("c1", bareCurriculum("Walking", "3rd Grade"))}},
                   {"Units", {record(unitId, unitData("2", "c1"))}},
                   {"Lessons", {record("l1", filledLesson(unitId, "1"))}}});
        if (screen == QLatin1String("chooser")) {
            openChooser();
            loadedList("curriculumChoice");
            loadedList("unitChoice");
        } else if (screen == QLatin1String("list")) {
            OptionsListView* cards = openLessonList();
            QTRY_COMPARE(cards->model()->rowCount(), 1);
        } else {
            openEditorFor(filledLesson(unitId, "1"), "l1");
            m_h->find<LessonFormWidget>("lessonForm")->setCurrentStep(step);
        }
        int checked = 0;
        // Walks every descendant of the top screen. It counts buttons, combo boxes and text
        // editors that would show with the screen, and skips those inside the drawer.
        for (QWidget* control : m_h->top()->findChildren<QWidget*>()) {
            auto* button = qobject_cast<QAbstractButton*>(control);
            const bool interactive = button || qobject_cast<QComboBox*>(control) ||
                                     qobject_cast<QLineEdit*>(control) ||
                                     qobject_cast<QPlainTextEdit*>(control);
            if (!interactive || !control->isVisibleTo(m_h->top()) || isInDrawer(control))
                continue;
            ++checked;
            // The name is the accessible name, or else a button's text. A control of any other
            // kind without an accessible name fails.
            const QString name = !control->accessibleName().isEmpty() ? control->accessibleName()
                                 : button                             ? button->text()
                                                                      : QString();
            QVERIFY2(!name.isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        }
        // At least fewestControls must have been checked, so a walk that finds nothing cannot
        // pass.
        QVERIFY(checked >= fewestControls);
    }

private:
    // Climbs the parent chain from the control upward. A widget under one named headerWidget
    // counts as in the drawer.
    static bool isInDrawer(const QWidget* control) {
        for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
            if (widget->objectName() == QLatin1String("headerWidget"))
                return true;
        }
        return false;
    }

    void seedChooserContent() {
        // Two curricula and three units: unit1 and unitId under c1, and unit7 under c2.
        m_h->seed({{"Curricula",
                    {record("c1", bareCurriculum("Walking", "3rd Grade")),
                     record("c2", bareCurriculum("Growing", "10th Grade"))}},
                   {"Units",
                    {record("unit1", unitData("1", "c1")), record(unitId, unitData("2", "c1")),
                     record("unit7", unitData("7", "c2"))}}});
    }

    void openChooser() {
        // Opens the chooser by clicking the drawer's Lessons entry.
        QTest::mouseClick(m_h->find<QAbstractButton>("drawerLessons"), Qt::LeftButton);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("chooseUnitLessonsScreen"));
    }

    // The list of the named drop-down once its choices have loaded.
    QComboBox* loadedList(const char* objectName) {
        // Waits until the drop-down stops loading. It returns null when the drop-down is missing
        // or the wait times out.
        auto* dropDown = m_h->find<ChooserDropDown>(objectName);
        if (!dropDown || !QTest::qWaitFor([dropDown] { return !dropDown->isLoading(); }))
            return nullptr;
        return &dropDown->list();
    }

    void chooseCurriculumAndUnit() {
        // Writes the chosen curriculum, c1 with its fields, and the chosen unit, unitId numbered
        // 2. The list and the editor read both entries for their titles.
        json withId = {{"id", "c1"}};
        withId.update(bareCurriculum("Walking", "3rd Grade"));
        setEntry("choosenCurriculum", withId);
        setEntry("choosenUnit", {{"id", unitId}, {"name", "A unit"}, {"number", "2"}});
    }

    OptionsListView* openLessonList() {
        chooseCurriculumAndUnit();
        m_h->shell().replace(ScreenId::LessonsListing);
        // qWaitFor is used instead of QTRY so the helper can return null on a timeout rather than
        // fail inside itself.
        if (!QTest::qWaitFor(
                [this] { return m_h->top()->objectName() == QLatin1String("lessonsListingScreen"); }))
            return nullptr;
        return m_h->find<OptionsListView>("lessonCards");
    }

    void openEditor() {
        chooseCurriculumAndUnit();
        // Locks navigation before replacing to the editor, so the editor opens in focus mode.
        setEntry("lockNavigation", {{"status", true}});
        m_h->shell().replace(ScreenId::AddLesson);
        QTRY_COMPARE(m_h->top()->objectName(), QStringLiteral("addLessonScreen"));
    }

    void openEditorFor(const json& lesson, const char* id) {
        // Writes the given lesson with its id as the lesson entry. The editor reads it to prefill
        // its fields and to save under that id.
        json opened = {{"id", id}};
        opened.update(lesson);
        setEntry("lesson", opened);
        openEditor();
    }

    void saveFromOverview() {
        // Moves to the overview step, where the main button saves, and presses it.
        m_h->find<LessonFormWidget>("lessonForm")->setCurrentStep(LessonFormWidget::overviewStep);
        QTest::mouseClick(m_h->find<QPushButton>("lessonMainButton"), Qt::LeftButton);
    }

    // Harness owned per test: init creates it and cleanup destroys it.
    std::unique_ptr<ShellHarness> m_h;
};

QTEST_MAIN(LessonsTest)
#include "lessons_test.moc"
