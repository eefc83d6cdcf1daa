/*
 * Qt Test cases where a provider's work outlives the ID token, the session or the connection to
 * the content server. Each test builds its own ShellHarness with ServerSettings from
 * withTokenLifetime, seeds or opens content, and drives the screens with clicks and typed keys. It
 * then checks the server's exported collections, the message bar, the fixture account and the
 * stored entries. addThroughItsEditor picks the screen path for each record kind. The revocation
 * test changes the password before waiting out the token, and the reconnect test fixes the server
 * port so a stopped server can be started again on it.
 */
#include "components/common/form_field.h"
#include "components/common/load_state_view.h"
#include "components/common/options_list_view.h"
#include "components/lessons/lesson_form_widget.h"
#include "link_server.h"
#include "main/message_bar.h"
#include "options_menu.h"
#include "sample_records.h"
#include "shell_harness.h"

#include <QDateTime>
#include <QHostAddress>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>
#include <chrono>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {

const QStringList requiredCurriculumFields{
    "curriculumTitle",      "curriculumObjective0", "curriculumObjective1", "curriculumObjective2",
    "curriculumObjective3", "curriculumObjective4", "curriculumObjective5", "curriculumMemorizations"};

// Two seconds keeps each wait for expiry short; tests compare against this constant to decide
// whether to wait.
constexpr int shortTokenLifetimeSeconds = 2;

content::ServerSettings withTokenLifetime(int seconds) {
    content::ServerSettings server;
    server.idTokenLifetime = std::chrono::seconds(seconds);
    return server;
}

// Waits until an ID token issued `seconds` ago at most has surely expired.
void waitPastTokenExpiry(int seconds) {
    // The deadline is taken from now, so it falls at or after the end of a token issued before
    // this call.
    const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(seconds);
    // Waits until 500 ms past the deadline. The timeout is the lifetime plus three seconds, e.g.
    // 5000 ms for two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTimeUtc() > expiry.addMSecs(500), 1000 * seconds + 3000);
}

json storedCollection(ShellHarness& h, const char* collection) {
    const json content = h.fixture().server().exportJson();
    const auto documents = content["collections"].find(collection);
    // An absent collection yields an empty array, so storedCount gives 0 and storedTexts gives an
    // empty list.
    return documents == content["collections"].end() ? json::array() : *documents;
}

int storedCount(ShellHarness& h, const char* collection) {
    return static_cast<int>(storedCollection(h, collection).size());
}

// The text fields named `field` of the stored records.
QStringList storedTexts(ShellHarness& h, const char* collection, const char* field) {
    QStringList texts;
    for (const json& stored : storedCollection(h, collection))
        texts.append(QString::fromStdString(stored["fields"][field].value("stringValue", std::string())));
    return texts;
}

// One curriculum with a unit, a lesson of it and a document of each.
json seededContent() {
    // Builds a document record attached to whatever refType and refId name, so one document hangs
    // off each seeded level.
    const auto document = [](const char* refType, const char* refId) {
        return json{{"name", "Handout"},     {"type", "PDF"},         {"docRefSubType", "printables"},
                    {"refType", refType},    {"refId", refId},        {"link", "https://example.org/a.pdf"},
                    {"docStatus", "active"}, {"lastUpdatedBy", "u1"}, {"lastUpdatedAt", "Mon, Dec 14, 2026"}};
    };
    // The seeded records link together: unit1 names c1 as its curriculum, lesson1 names unit1, and
    // d1 to d3 attach to the curriculum, the unit and the lesson in turn.
    return {{"Curricula", {{{"id", "c1"}, {"data", bareCurriculum("Walking with God", "3rd Grade")}}}},
            {"Units",
             {{{"id", "unit1"},
               {"data",
                {{"number", "1"},
                 {"name", "Creation"},
                 {"type", "Normal Unit"},
                 {"curriculumId", "c1"},
                 {"description", ""},
                 {"lastUpdatedBy", "u1"},
                 {"lastUpdatedAt", "Mon, Dec 14, 2026"}}}}}},
            {"Lessons",
             {{{"id", "lesson1"},
               {"data",
                {{"title", "The first day"},
                 {"type", "Normal Lesson"},
                 {"number", "1"},
                 {"unitId", "unit1"},
                 {"servantPreparation", json::object()},
                 {"lessonPreparation", json::object()},
                 {"homeActivities", ""},
                 {"lastUpdatedBy", "u1"},
                 {"lastUpdatedAt", "Mon, Dec 14, 2026"}}}}}},
            {"Documents",
             {{{"id", "d1"}, {"data", document("curriculum", "c1")}},
              {{"id", "d2"}, {"data", document("unit", "unit1")}},
              {{"id", "d3"}, {"data", document("lesson", "lesson1")}}}}};
}

// The same curriculum data as seeded c1 with its id added, stored as the chosen curriculum by
// addThroughItsEditor.
json chosenCurriculumEntry() {
    json entry = bareCurriculum("Walking with God", "3rd Grade");
    entry["id"] = "c1";
    return entry;
}

// A port free at the moment: the server given it can be stopped and started again on it.
int freeLoopbackPort() {
    // Listening on port 0 lets the system assign a free port. The probe's socket closes when it
    // goes out of scope, leaving the port free for the server.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    // A failed listen returns 0, which the reconnect test rejects with its port > 0 check.
    return probe.serverPort();
}

} // namespace

// Work that outlives the ID token, the session or the connection to the server is not lost or half-written.
class InterruptedWorkTest final : public QObject {
    Q_OBJECT

private:
    // The curricula once their list has loaded.
    static void openCurricula(ShellHarness& h) {
        h.shell().replace(ScreenId::Curriculums);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        auto* list = h.find<LoadStateView>("loadStateView");
        // Waits only for loading to end, whatever state the list settles in.
        QTRY_VERIFY(list->state() != LoadStateView::State::Loading);
    }

    static void openNewCurriculumEditor(ShellHarness& h) {
        openCurricula(h);
        QTest::mouseClick(h.find<QAbstractButton>("addNewCurriculum"), Qt::LeftButton);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("addCurriculumScreen"));
        for (const QString& name : requiredCurriculumFields)
            h.find<FormField>(qPrintable(name))->setText(QStringLiteral("text of ") + name);
    }

    static void chooseCurriculumOption(ShellHarness& h, const QString& entry) {
        auto* view = h.find<OptionsListView>("curriculumList");
        // Exactly one row is expected, the single seeded curriculum, before its options are
        // opened.
        QTRY_COMPARE(view->model()->rowCount(), 1);
        chooseOptionsEntry(*view, 0, entry);
    }

    // Adds a record named `name` of `kind` as a provider does: from its list through its editor, or through
    // the add-document dialog of a curriculum card.
    static void addThroughItsEditor(ShellHarness& h, const QString& kind, const QString& name,
                                    const LinkServer& links) {
        // Both chosen entries are set for every kind, so the unit and lesson listings open with
        // the seeded curriculum and unit already chosen.
        setEntry("choosenCurriculum", chosenCurriculumEntry());
        setEntry("choosenUnit", {{"id", "unit1"}, {"name", "Creation"}, {"number", "1"}});
        if (kind == QLatin1String("curriculum")) {
            openNewCurriculumEditor(h);
            h.find<FormField>("curriculumTitle")->setText(name);
            QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);
            QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        } else if (kind == QLatin1String("unit")) {
            h.shell().replace(ScreenId::UnitsListing);
            QTRY_COMPARE(h.top()->objectName(), QStringLiteral("unitsListingScreen"));
            QTest::mouseClick(h.find<QAbstractButton>("addNewUnit"), Qt::LeftButton);
            QTRY_COMPARE(h.top()->objectName(), QStringLiteral("addUnitScreen"));
            // Typing through the field's editor, rather than setText, goes through keyboard input
            // as a provider would.
            QTest::keyClicks(h.find<FormField>("unitTitle")->editor(), name);
            QTest::mouseClick(h.find<QPushButton>("submitUnit"), Qt::LeftButton);
            QTRY_COMPARE(h.top()->objectName(), QStringLiteral("unitsListingScreen"));
        } else if (kind == QLatin1String("lesson")) {
            h.shell().replace(ScreenId::LessonsListing);
            QTRY_COMPARE(h.top()->objectName(), QStringLiteral("lessonsListingScreen"));
            QTest::mouseClick(h.find<QAbstractButton>("addNewLesson"), Qt::LeftButton);
            QTRY_COMPARE(h.top()->objectName(), QStringLiteral("addLessonScreen"));
            QTest::keyClicks(h.find<FormField>("lessonTitle")->editor(), name);
            // Through all five steps: "Next" on each, the save on the overview.
            auto* form = h.find<LessonFormWidget>("lessonForm");
            // Clicks the main button once per step until the overview, waiting each time for
            // currentStep to advance by exactly one.
            for (int step = 0; step < LessonFormWidget::overviewStep; ++step) {
                QTest::mouseClick(h.find<QPushButton>("lessonMainButton"), Qt::LeftButton);
                QTRY_COMPARE(form->currentStep(), step + 1);
            }
            // On the overview step the same main button saves the lesson.
            QTest::mouseClick(h.find<QPushButton>("lessonMainButton"), Qt::LeftButton);
            QTRY_COMPARE(h.top()->objectName(), QStringLiteral("lessonsListingScreen"));
        } else {
            openCurricula(h);
            chooseCurriculumOption(h, QStringLiteral("Attach Document"));
            QTRY_VERIFY(h.dialogs().current());
            h.findInDialog<FormField>("documentName")->setText(name);
            // The link points at the local LinkServer's "/ok" path.
            h.findInDialog<FormField>("documentLink")->setText(links.url("/ok"));
            QTest::mouseClick(h.findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);
            // The dialog closing marks the end of the document save.
            QTRY_VERIFY(!h.dialogs().current());
        }
    }

private slots:
    // A provider who keeps the app open past the lifetime of the ID token saves without signing in again.
    void aSaveAfterTheIdTokenExpiredNeedsNoNewSignIn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("nameField");
        QTest::newRow("curriculum") << "curriculum"
                                    << "Curricula"
                                    << "name";
        QTest::newRow("unit") << "unit"
                              << "Units"
                              << "name";
        QTest::newRow("lesson") << "lesson"
                                << "Lessons"
                                << "title";
        QTest::newRow("document") << "document"
                                  << "Documents"
                                  << "name";
    }

    void aSaveAfterTheIdTokenExpiredNeedsNoNewSignIn() {
        QFETCH(QString, kind);
        QFETCH(QString, collection);
        QFETCH(QString, nameField);
        const LinkServer links;
        ShellHarness h(true, withTokenLifetime(shortTokenLifetimeSeconds));
        h.seed(seededContent());
        const QByteArray collectionName = collection.toLatin1();
        // Counted after seeding, so a successful add must leave exactly one more record than the
        // seed holds.
        const int before = storedCount(h, collectionName.constData());
        // The token lapses before any editor is opened, so the save has to work with an expired
        // token.
        waitPastTokenExpiry(shortTokenLifetimeSeconds);

        const QString name = QStringLiteral("Saved after expiry");
        addThroughItsEditor(h, kind, name, links);

        QCOMPARE(storedCount(h, collectionName.constData()), before + 1);
        // nameField differs by kind: lessons store the entered name under "title", the others
        // under "name".
        QVERIFY(storedTexts(h, collectionName.constData(), qPrintable(nameField)).contains(name));
        QVERIFY(!h.messageBar().isVisible());
        QVERIFY(h.fixture().account().isSignedIn());
    }

    // A new password set meanwhile revokes the session: the next store operation ends it, shows why and the
    // sign-in screen, and writes nothing.
    void aRevokedSessionEndsAtTheNextStoreOperation_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("saving a curriculum in its editor") << "curriculum";
        QTest::newRow("saving a document in the add-document dialog") << "document";
        QTest::newRow("deleting a curriculum with its units, lessons and documents") << "deletion";
    }

    void aRevokedSessionEndsAtTheNextStoreOperation() {
        QFETCH(QString, operation);
        const LinkServer links;
        ShellHarness h(true, withTokenLifetime(shortTokenLifetimeSeconds));
        // The remembered sign-in is stored so the test can check that ending the session clears
        // it.
        setEntry("loggedUser", {{"email", LocalContentFixture::providerEmail},
                                {"password", LocalContentFixture::providerPassword}});
        h.seed(seededContent());
        if (operation == QLatin1String("curriculum")) {
            openNewCurriculumEditor(h);
        } else {
            openCurricula(h);
            QTRY_COMPARE(h.find<OptionsListView>("curriculumList")->model()->rowCount(), 1);
        }
        if (operation == QLatin1String("document")) {
            chooseCurriculumOption(h, QStringLiteral("Attach Document"));
            QTRY_VERIFY(h.dialogs().current());
            h.findInDialog<FormField>("documentName")->setText(QStringLiteral("Never saved"));
            h.findInDialog<FormField>("documentLink")->setText(links.url("/ok"));
        }

        // The password changes only after the editor or dialog is ready, so the revocation meets
        // the next store operation and nothing earlier.
        h.fixture().server().setPassword(LocalContentFixture::providerEmail, "a new password");
        waitPastTokenExpiry(shortTokenLifetimeSeconds);
        // A snapshot of every collection, compared at the end to show that nothing was written.
        const json before = h.fixture().server().exportJson()["collections"];
        if (operation == QLatin1String("curriculum")) {
            QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        } else if (operation == QLatin1String("document")) {
            QTest::mouseClick(h.findInDialog<QPushButton>("submitDocument"), Qt::LeftButton);
        } else {
            // The answer is queued before Delete is chosen, so the confirmation dialog that
            // follows is answered with "Delete".
            h.dialogs().setNextAnswer(QStringLiteral("Delete"));
            chooseCurriculumOption(h, QStringLiteral("Delete"));
        }

        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("loginScreen"));
        QTRY_VERIFY(h.messageBar().isVisible());
        QCOMPARE(h.messageBar().text(), QStringLiteral("Your session has ended. Please sign in again."));
        QTRY_VERIFY(!h.dialogs().current());
        // Still there when a failure's message would have gone.
        QTest::qWait(MessageBar::displayMilliseconds + 500);
        QVERIFY(h.messageBar().isVisible());
        QVERIFY(!h.fixture().account().isSignedIn());
        QCOMPARE(entry("loggedUser"), json::object());
        // The default true means a missing entry also fails; the lock must be explicitly off.
        QCOMPARE(entry("lockNavigation").value("status", true), false);
        // What the operation had started and scheduled has run its course by now.
        QTest::qWait(int(5 * ShellHarness::shortTimings.replaceDelay.count()));
        QCOMPARE(h.top()->objectName(), QStringLiteral("loginScreen"));
        // Comparing the full collections against the snapshot shows that nothing was added,
        // changed or deleted.
        QCOMPARE(h.fixture().server().exportJson()["collections"], before);
    }

    // The server goes away while an editor is open and comes back on the same port; with an expired ID token
    // the refresh meets the lost connection first, which is no reason to end the session.
    void aSaveAfterTheServerCameBackStoresOneRecord_data() {
        QTest::addColumn<int>("tokenLifetimeSeconds");
        // An hour-long token stays valid throughout, so only the lost connection is tested.
        QTest::newRow("ID token valid") << 3600;
        QTest::newRow("ID token expired") << shortTokenLifetimeSeconds;
    }

    void aSaveAfterTheServerCameBackStoresOneRecord() {
        QFETCH(int, tokenLifetimeSeconds);
        content::ServerSettings server = withTokenLifetime(tokenLifetimeSeconds);
        // A fixed port lets start() bring the server back at the same address the app already
        // uses.
        server.port = freeLoopbackPort();
        QVERIFY(server.port > 0);
        ShellHarness h(true, server);
        openNewCurriculumEditor(h);
        QWidget* const editor = h.top();
        if (tokenLifetimeSeconds == shortTokenLifetimeSeconds)
            waitPastTokenExpiry(tokenLifetimeSeconds);
        // Stopped while the editor is open with all required fields filled.
        h.fixture().server().stop();

        QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        QTRY_VERIFY(h.messageBar().isVisible());
        // The failed save keeps the provider in the editor, still signed in.
        QCOMPARE(h.messageBar().text(), QStringLiteral("The curriculum was not saved"));
        QCOMPARE(h.top(), editor);
        QVERIFY(h.fixture().account().isSignedIn());
        // The default false means a missing entry fails; the lock must still be on while the work
        // is unsaved.
        QCOMPARE(entry("lockNavigation").value("status", false), true);
        // Every field still holds its text, so the provider can save again without retyping.
        for (const QString& name : requiredCurriculumFields)
            QCOMPARE(h.find<FormField>(qPrintable(name))->text(), QStringLiteral("text of ") + name);

        // start() returns the port it listens on, which must be the same port as before.
        QCOMPARE(h.fixture().server().start(), server.port);
        QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        QCOMPARE(storedCount(h, "Curricula"), 1);
        // Only one record is stored, so the first save attempt wrote nothing.
        const json stored = storedCollection(h, "Curricula")[0];
        QCOMPARE(stored["fields"]["name"]["stringValue"], "text of curriculumTitle");
        // The default true means a missing entry fails; the lock must be explicitly released once
        // the save succeeds.
        QCOMPARE(entry("lockNavigation").value("status", true), false);
    }
};

QTEST_MAIN(InterruptedWorkTest)
#include "interrupted_work_test.moc"
