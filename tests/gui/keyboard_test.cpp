// Keyboard habits and assistive tools across the app: F5, Ctrl+S, Esc, the drawer by Tab, and every button
// and checkable control driven through its accessibility actions.

#include "accessible_actions.h"
#include "components/common/form_field.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "shell_harness.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QtTest>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {

// Builds the data part of a curriculum record. Only the name varies between calls, so each test
// can tell its own seeded record apart. The units list always starts empty.
json curriculumData(const char* name) {
    return {{"name", name},
            {"grade", "3rd Grade"},
            {"type", "Sunday School Curriculum"},
            {"objectives", {"Bible", "Dogma", "Saints", "Liturgy", "Moral", "Spirit"}},
            {"methods", "Stories"},
            {"characteristics", {"Physical", "Social", "Intellectual"}},
            {"memorizations", "Psalm 23"},
            {"units", json::array()},
            {"lastUpdatedBy", "editor-1"},
            {"lastUpdatedAt", "Mon, Nov 2, 2026"},
            {"color", "#ff6e9dd0"}};
}

// Builds the data part of a document record. It refers to the curriculum with id c1, the same id
// that chosenCurriculum gives, so the document belongs to that curriculum.
json documentData(const char* name) {
    return {{"name", name},
            {"type", "PDF"},
            {"docRefSubType", "printables"},
            {"refType", "curriculum"},
            {"refId", "c1"},
            {"link", "https://example.org/a"},
            {"docStatus", "active"},
            {"lastUpdatedBy", "editor-1"},
            {"lastUpdatedAt", "Mon, Nov 2, 2026"}};
}

// Puts the id in first and then merges the curriculum fields in. ordered_json keeps insertion
// order, so id stays the first key, and update adds the remaining keys after it.
json chosenCurriculum() {
    json entry = {{"id", "c1"}};
    entry.update(curriculumData("Walking"));
    return entry;
}

// Object names of the curriculum editor fields that the Ctrl+S test first leaves blank and then
// fills. The first one also holds the keyboard focus and carries the expected error.
const QStringList curriculumRequiredFields{
    "curriculumTitle",      "curriculumObjective0", "curriculumObjective1", "curriculumObjective2",
    "curriculumObjective3", "curriculumObjective4", "curriculumObjective5", "curriculumMemorizations"};

} // namespace

// Qt Test runs each private slot as a test and calls init before and cleanup after each one. Every
// test therefore starts from a fresh harness and freshly written entries.
class KeyboardTest final : public QObject {
    Q_OBJECT

private:
    // The shell under test. init creates it and cleanup destroys it, so no window or focus state
    // carries over from one test into the next.
    std::unique_ptr<ShellHarness> m_shell;

    // Replaces the top screen and then waits until the screen with the given object name is
    // actually on top. QTRY_COMPARE retries until the names match or the timeout fails the test.
    void openScreen(ScreenId screen, const QString& objectName) {
        m_shell->shell().replace(screen);
        QTRY_COMPARE(m_shell->top()->objectName(), objectName);
    }

    // Reads the load state of the top screen's list. A screen without a loadStateView counts as
    // Loading, so a wait for Loaded or Empty keeps waiting instead of passing by mistake.
    LoadStateView::State listState() const {
        const auto* states = m_shell->top()->findChild<LoadStateView*>(QStringLiteral("loadStateView"));
        return states ? states->state() : LoadStateView::State::Loading;
    }

    // Collects the ids stored in one collection of the fixture server's export. A collection that
    // is absent from the export yields an empty list, which the Ctrl+S test reads as nothing
    // saved.
    QStringList storedIds(const char* collection) const {
        QStringList ids;
        const json content = m_shell->fixture().server().exportJson();
        const auto documents = content["collections"].find(collection);
        if (documents != content["collections"].end())
            for (const auto& stored : *documents)
                ids.append(QString::fromStdString(stored["id"].get<std::string>()));
        return ids;
    }

    FormField* field(const QString& name) const { return m_shell->find<FormField>(qPrintable(name)); }

    // Every visible button of the screen shown, the drawer's included.
    QList<QAbstractButton*> visibleButtons() const {
        QList<QAbstractButton*> buttons;
        // isVisibleTo the window leaves out buttons that sit under a hidden parent. It does so
        // whether or not the window itself is shown on screen.
        for (QAbstractButton* button : m_shell->window()->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(m_shell->window()))
                buttons.append(button);
        return buttons;
    }

private slots:
    // Every test starts with blank curriculum, lesson and unit entries. One user is signed in, and
    // that user is also the only known user. Curriculum is set as the document reference type.
    void init() {
        m_shell = std::make_unique<ShellHarness>(true);
        setEntry("curriculum", json::object());
        setEntry("lesson", json::object());
        setEntry("unit", json::object());
        setEntry("user", {{"id", "provider-1"}, {"name", "Test Provider"}});
        setEntry("users", {{"users", {{{"id", "provider-1"}, {"name", "Test Provider"}}}}});
        setEntry("choosenDocumentRefType", {{"refType", "curriculum"}});
    }
    void cleanup() { m_shell.reset(); }

    // F5 reloads the list of the screen shown, wherever the keyboard focus is on it.
    void f5ReloadsTheListOfTheScreenShown_data() {
        // Each row names a screen, the object name it shows, the collection its list reads and the
        // widget that takes the focus. One row focuses a button on the screen, the other a drawer
        // entry.
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("focused");
        QTest::newRow("curricula") << int(ScreenId::Curriculums) << "curriculumsScreen"
                                   << "Curricula"
                                   << "addNewCurriculum";
        QTest::newRow("media center") << int(ScreenId::Documents) << "documentsScreen"
                                      << "Documents"
                                      << "drawerMediaCenter";
    }
    void f5ReloadsTheListOfTheScreenShown() {
        QFETCH(int, screen);
        QFETCH(QString, screenName);
        QFETCH(QString, collection);
        QFETCH(QString, focused);
        // The list is first seen Empty, and only then is a record written behind its back. That
        // way only a reload can turn the list Loaded.
        openScreen(ScreenId(screen), screenName);
        QTRY_COMPARE(listState(), LoadStateView::State::Empty);
        // Picks the record shape that matches the collection. Only these two collections appear in
        // the rows.
        const json data = collection == QLatin1String("Curricula") ? curriculumData("Added meanwhile")
                                                                   : documentData("Added meanwhile");
        m_shell->seed({{collection.toStdString(), {{{"id", "c1"}, {"data", data}}}}});

        auto* focus = m_shell->find<QWidget>(qPrintable(focused));
        // The focus is moved explicitly, so the key press starts from the named widget rather than
        // from wherever focus was last left.
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, Qt::Key_F5);
        QTRY_COMPARE(listState(), LoadStateView::State::Loaded);
    }

    // Ctrl+S takes the save button's path, its validation included.
    void ctrlSSavesInEveryEditor_data() {
        // Each row gives an editor, the collection it saves to and the fields it requires. The
        // curriculum editor needs its title, six objectives and memorizations; the unit and lesson
        // editors need only a title.
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QStringList>("required");
        QTest::newRow("curriculum") << int(ScreenId::AddCurriculum) << "addCurriculumScreen"
                                    << "Curricula" << curriculumRequiredFields;
        QTest::newRow("unit") << int(ScreenId::AddUnit) << "addUnitScreen"
                              << "Units" << QStringList{"unitTitle"};
        QTest::newRow("lesson") << int(ScreenId::AddLesson) << "addLessonScreen"
                                << "Lessons" << QStringList{"lessonTitle"};
    }
    void ctrlSSavesInEveryEditor() {
        QFETCH(int, screen);
        QFETCH(QString, screenName);
        QFETCH(QString, collection);
        QFETCH(QStringList, required);
        // The editors read the chosen curriculum and unit as their context. Navigation is locked,
        // as it is while an editor is open.
        setEntry("choosenCurriculum", chosenCurriculum());
        setEntry("choosenUnit", {{"id", "u1"}, {"name", "A unit"}, {"number", "2"}});
        setEntry("lockNavigation", {{"status", true}});
        openScreen(ScreenId(screen), screenName);

        // Ctrl+S is sent to the editor widget of the first required field, so the shortcut has to
        // work from inside a text field.
        QWidget* const typing = field(required.first())->editor();
        typing->setFocus(Qt::TabFocusReason);
        QTest::keyClick(typing, Qt::Key_S, Qt::ControlModifier);
        // With every field blank, the press must stop at validation. The first field shows the
        // required error and nothing reaches the collection.
        QTRY_COMPARE(field(required.first())->errorText(), QStringLiteral("Field is required"));
        QVERIFY(storedIds(qPrintable(collection)).isEmpty());

        // Every required field is filled, after which the same key press must store exactly one
        // record.
        for (const QString& name : required)
            field(name)->setText(QStringLiteral("text of ") + name);
        QTest::keyClick(typing, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(storedIds(qPrintable(collection)).size(), 1);
    }

    // Esc answers a confirmation with its harmless choice.
    void escCancelsADeletion() {
        // One curriculum is seeded, so the list loads with a row whose options menu offers Delete.
        m_shell->seed({{"Curricula", {{{"id", "c1"}, {"data", curriculumData("Kept")}}}}});
        openScreen(ScreenId::Curriculums, QStringLiteral("curriculumsScreen"));
        QTRY_COMPARE(listState(), LoadStateView::State::Loaded);
        m_shell->find<OptionsListView>("curriculumList")->openOptions(0);
        // The options menu opens as a popup. The test waits until it is the active popup before
        // reading its actions.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* deletion = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String("Delete"))
                deletion = action;
        QVERIFY(deletion);
        // The popup is closed first, and then the Delete action is triggered directly, as choosing
        // it from the menu would.
        menu->close();
        deletion->trigger();
        QTRY_VERIFY(m_shell->dialogs().current());
        // A QPointer turns null once the dialog is deleted. This lets the wait below see that Esc
        // both closed and destroyed the dialog.
        const QPointer<QWidget> dialog = m_shell->dialogs().current();

        QTest::keyClick(dialog, Qt::Key_Escape);

        QTRY_VERIFY(!dialog);
        // A short wait gives any deletion started by the dialog time to reach the store before the
        // ids are compared.
        QTest::qWait(100);
        QCOMPARE(storedIds("Curricula"), QStringList{"c1"});
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
    }

    // Tab walks the drawer's entries in order; the space bar opens the one with the focus.
    void drawerEntriesByKeyboard() {
        // The expected Tab order of the drawer entries, from the dashboard down to settings.
        const QStringList entries{"drawerDashboard", "drawerCurriculum",  "drawerUnits",
                                  "drawerLessons",   "drawerMediaCenter", "drawerSettings"};
        auto* first = m_shell->find<QWidget>("drawerDashboard");
        first->setFocus(Qt::TabFocusReason);
        for (qsizetype index = 1; index < entries.size(); ++index) {
            // Each Tab is sent to whatever holds the focus now, so the loop checks the chain one
            // step at a time.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), entries.at(index));
        }
        auto* mediaCenter = m_shell->find<QWidget>("drawerMediaCenter");
        mediaCenter->setFocus(Qt::TabFocusReason);
        // Space on a focused button clicks it, so the media center entry must bring up the
        // documents screen.
        QTest::keyClick(mediaCenter, Qt::Key_Space);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("documentsScreen"));
    }

    // What an assistive tool sees: every button and checkable control has a name and an action, and the
    // drawer's "Press" acts as a click does.
    void everyButtonOffersItsActionToAssistiveTools_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("screenName");
        QTest::newRow("dashboard") << int(ScreenId::Dashboard) << "dashboardScreen";
        QTest::newRow("curricula") << int(ScreenId::Curriculums) << "curriculumsScreen";
        QTest::newRow("curriculum editor") << int(ScreenId::AddCurriculum) << "addCurriculumScreen";
        QTest::newRow("media center") << int(ScreenId::Documents) << "documentsScreen";
    }
    void everyButtonOffersItsActionToAssistiveTools() {
        QFETCH(int, screen);
        QFETCH(QString, screenName);
        openScreen(ScreenId(screen), screenName);
        // The buttons are gathered before any action is taken, from the whole window, so the
        // drawer's buttons are checked too.
        const QList<QAbstractButton*> buttons = visibleButtons();
        QVERIFY(!buttons.isEmpty());
        for (QAbstractButton* button : buttons) {
            const QString described = button->objectName() + QLatin1Char(' ') + button->text();
            // Checkable buttons must offer the toggle action, and all other buttons the press
            // action.
            const QString action = button->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                                         : QAccessibleActionInterface::pressAction();
            // The described string names the failing button in the message, by object name and
            // text.
            QVERIFY2(accessibleActions(button).contains(action), qPrintable(described));
            QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(described));
        }
        // If the old screen is destroyed, before.data() reads null, so the comparison below still
        // passes once a new screen is on top.
        const QPointer<QWidget> before = m_shell->top();
        QVERIFY(doAccessibleAction(m_shell->find<QWidget>("drawerCurriculum"),
                                   QAccessibleActionInterface::pressAction()));
        QTRY_VERIFY(m_shell->top() != before.data());
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("curriculumsScreen"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
