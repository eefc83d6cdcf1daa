/*
 * GUI tests for the dashboard screen. Each test function runs against a fresh ShellHarness,
 * created in init and destroyed in cleanup, so no shell state carries from one test to the next. A
 * test seeds records through the harness, shows the root, then polls widgets found by object name
 * with QTRY_ macros, because counts, version checks and dialogs arrive asynchronously. The
 * anonymous-namespace helpers build the JSON lists the seeding takes: each record is an object
 * holding an id and a data payload. The tests cover the six analytics tiles, the welcome panel's
 * greeting, verse and clock, the version line, and the upgrade dialog with its download action.
 */
#include "components/dashboard/analytics_tile.h"
#include "components/dashboard/verse_box.h"
#include "components/dashboard/verses.h"
#include "components/dashboard/version_line.h"
#include "components/dashboard/welcome_panel.h"
#include "shell_harness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {

// Object names of the six tiles. eachTileCountsItsKind indexes this array in parallel with its
// list of expected counts, so the order here must match that list.
const char* const tileNames[] = {"curriculumCount",          "unitCount",          "lessonCount",
                                 "curriculumDocumentsCount", "unitDocumentsCount", "lessonDocumentsCount"};
// initTestCase exports this as the download page. The upgrade dialog tests expect each Download
// Update press to open exactly this URL.
const QString downloadPage = QStringLiteral("https://downloads.example.org/quillmere/releases");

// Builds count records whose ids are the prefix followed by the index. For example, prefix "c"
// with count 2 gives ids c0 and c1, and both share the same data object. A count of zero or less
// yields an empty array.
json records(const char* prefix, int count, const json& data) {
    json list = json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"id", prefix + std::to_string(i)}, {"data", data}});
    return list;
}

// Document records whose ids start with doc- plus the ref type, so lists built for different ref
// types never share an id when concatenated. Every record points at the same owner, r1.
json documentsOf(const char* refType, int count) {
    return records(
        (std::string("doc-") + refType).c_str(), count,
        {{"name", "A document"}, {"refType", refType}, {"refId", "r1"}, {"link", "https://example.org"}});
}

// Seed holding a single AppVersion record with id current. The version string is passed through
// unchanged, so empty or malformed versions can be seeded too.
json publishedVersion(const char* version) {
    return {{"AppVersion", {{{"id", "current"}, {"data", {{"version", version}}}}}}};
}

} // namespace

class DashboardTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before any test function, so every harness sees the same download
    // page.
    void initTestCase() { qputenv("QUILLMERE_DOWNLOAD_URL_OTHER", downloadPage.toUtf8()); }

    // A new harness for each test function keeps seeds, host state and open dialogs from leaking
    // between tests.
    void init() { m_shell = std::make_unique<ShellHarness>(true); }
    void cleanup() { m_shell.reset(); }

    // With nothing seeded, every tile must finish counting and then show 0 with no tooltip.
    // Waiting on isCounting first keeps a count that is still pending from being compared.
    void emptyStoreShowsSixZeros() {
        QCOMPARE(m_shell->top()->objectName(), QStringLiteral("dashboardScreen"));
        for (const char* name : tileNames) {
            auto* tile = m_shell->find<AnalyticsTile>(name);
            QTRY_VERIFY(!tile->isCounting());
            QCOMPARE(tile->countText(), QStringLiteral("0"));
            QCOMPARE(tile->toolTip(), QString());
        }
    }

    // Gives each kind a distinct count (2 curricula, 3 units, 4 lessons, then 5, 6 and 1 documents
    // by ref type), so a tile that reads the wrong collection or the wrong ref type shows a
    // mismatch.
    void eachTileCountsItsKind() {
        json content = {{"Curricula", records("c", 2, {{"grade", "1st Grade"}})},
                        {"Units", records("u", 3, {{"number", "1"}})},
                        {"Lessons", records("l", 4, {{"number", "1"}})}};
        json documents = documentsOf("curriculum", 5);
        for (const json& document : documentsOf("unit", 6))
            documents.push_back(document);
        for (const json& document : documentsOf("lesson", 1))
            documents.push_back(document);
        // All the documents go into one collection, and the three document tiles must split them
        // by refType.
        content["Documents"] = documents;
        m_shell->seed(content);
        m_shell->showRoot(true);

        const QStringList expected{"2", "3", "4", "5", "6", "1"};
        for (int index = 0; index < expected.size(); ++index)
            QTRY_COMPARE(m_shell->find<AnalyticsTile>(tileNames[index])->countText(), expected[index]);
        // The tiles tell assistive tools what they count and the count.
        auto* lessonDocuments = m_shell->find<AnalyticsTile>("lessonDocumentsCount");
        QCOMPARE(lessonDocuments->accessibleName(), QStringLiteral("Lesson Documents"));
        QCOMPARE(lessonDocuments->accessibleDescription(), QStringLiteral("1"));
        // The lesson tile's accessible name is singular, while its documents tile reads Lesson
        // Documents.
        QCOMPARE(m_shell->find<AnalyticsTile>("lessonCount")->accessibleName(), QStringLiteral("Lesson"));
    }

    // 3000 records is well past 1024, so a count that stopped after the first 1024 would show 1024
    // here instead of 3000.
    void moreThan1024LessonsAreCountedInFull() {
        m_shell->seed({{"Lessons", records("l", 3000, {{"number", "1"}})}});
        m_shell->showRoot(true);
        QTRY_COMPARE(m_shell->find<AnalyticsTile>("lessonCount")->countText(), QStringLiteral("3000"));
    }

    // The second seed adds one more curriculum (id more0) after the first count is shown. Only the
    // resize should make the tile count again, after which it must read 3.
    void aResizeTakesTheCountsAfresh() {
        m_shell->seed({{"Curricula", records("c", 2, {{"grade", "1st Grade"}})}});
        m_shell->showRoot(true);
        auto* curricula = m_shell->find<AnalyticsTile>("curriculumCount");
        QTRY_COMPARE(curricula->countText(), QStringLiteral("2"));

        m_shell->seed({{"Curricula", records("more", 1, {{"grade", "2nd Grade"}})}});
        m_shell->window()->resize(ShellHarness::windowSize.width() - 200, ShellHarness::windowSize.height());
        QTRY_COMPARE(curricula->countText(), QStringLiteral("3"));
        // After the resize, each tile takes about a quarter of the narrower window width, with one
        // pixel allowed for integer rounding. For example, a 1000-wide window becomes 800, and
        // 800/4 gives 200.
        QTRY_VERIFY(qAbs(curricula->width() - (ShellHarness::windowSize.width() - 200) / 4) <= 1);
    }

    // Stopping the fixture's server before the root is shown makes every count fail. Each tile
    // must then show failureMark, a nonempty tooltip, and an accessible description starting with
    // Count failed.
    void aFailedCountIsMarkedNotShownAsANumber() {
        m_shell->fixture().server().stop();
        m_shell->showRoot(true);
        for (const char* name : tileNames) {
            auto* tile = m_shell->find<AnalyticsTile>(name);
            QTRY_COMPARE(tile->countText(), AnalyticsTile::failureMark);
            QVERIFY(!tile->toolTip().isEmpty());
            QVERIFY(tile->accessibleDescription().startsWith(QStringLiteral("Count failed: ")));
        }
    }

    // The verse is picked at random, so the test only checks that the verse widget's accessible
    // name is one of the entries in verses().
    void greetsTheSignedInUserWithAVerse() {
        setEntry("user", {{"id", "u1"}, {"name", "Mary Provider"}, {"email", "mary@example.org"}});
        m_shell->showRoot(true);
        QCOMPARE(m_shell->find<QLabel>("welcomeBack")->text(), QStringLiteral("Welcome back,"));
        QCOMPARE(m_shell->find<QLabel>("userName")->text(), QStringLiteral("Mary Provider"));
        QCOMPARE(m_shell->find<QLabel>("verseTitle")->text(), QStringLiteral("Random verse for you,"));
        const QString verse = m_shell->find<QWidget>("verse")->accessibleName();
        QVERIFY(std::find(verses().cbegin(), verses().cend(), verse) != verses().cend());
    }

    // Two widths tried against the longest verse: 2000 pixels must fit it uncut, while 180 pixels
    // must force a cut.
    void verseIsCutAfterThreeLines_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        QTest::newRow("wide enough") << 2000 << false;
        QTest::newRow("narrow") << 180 << true;
    }
    void verseIsCutAfterThreeLines() {
        QFETCH(int, width);
        QFETCH(bool, cut);
        // The longest verse.
        const QString verse =
            *std::max_element(verses().cbegin(), verses().cend(),
                              [](const QString& a, const QString& b) { return a.size() < b.size(); });
        // A standalone box given the dashboard verse widget's font, so its line breaks match what
        // the screen would show.
        VerseBox box(verse, Qt::black);
        box.setFont(m_shell->find<VerseBox>("verse")->font());
        // The height is fixed at 55 pixels. The last check requires the visible lines, at the
        // font's line spacing, to fit inside it.
        box.resize(width, 55);
        const QStringList lines = box.visibleLines();
        QVERIFY(lines.size() <= VerseBox::maximumLines);
        // The lines joined with single spaces must form a prefix of the verse, so any text dropped
        // comes only off the end.
        const QString shown = lines.join(QLatin1Char(' '));
        QVERIFY(verse.startsWith(shown));
        // The shown text is shorter than the verse exactly when it was cut, and this must match
        // the row's expectation.
        QCOMPARE(shown.size() < verse.size(), cut);
        QVERIFY(lines.size() * box.fontMetrics().lineSpacing() <= 55);
    }

    // The test swaps in a clock source that reads a shared QDateTime, so it can move time by
    // assigning to it. The next one-second tick of the timer picks up the new value.
    void clockFollowsTheTimeAndStopsWithThePanel() {
        QPointer<WelcomePanel> panel = m_shell->find<WelcomePanel>("welcomePanel");
        QPointer<QTimer> timer = panel->findChild<QTimer*>(QStringLiteral("clockTimer"));
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 1000);

        auto now = std::make_shared<QDateTime>(QDate(2024, 12, 5), QTime(13, 0));
        panel->setClockSource([now] { return *now; });
        // 13:00 shows in 12-hour form with a zero-padded hour, as 01:00 followed by PM.
        QTRY_COMPARE(m_shell->find<QLabel>("hourMinutes")->text(), QStringLiteral("01:00"));
        QCOMPARE(m_shell->find<QLabel>("amPM")->text(), QStringLiteral("PM"));
        QCOMPARE(m_shell->find<QLabel>("dateLine")->text(), QStringLiteral("Thursday, December 05 2024"));

        *now = QDateTime(QDate(2024, 12, 6), QTime(0, 5));
        // Just after midnight, 00:05 shows as 12:05 AM, and the date line moves on to the next
        // day.
        QTRY_COMPARE(m_shell->find<QLabel>("hourMinutes")->text(), QStringLiteral("12:05"));
        QCOMPARE(m_shell->find<QLabel>("amPM")->text(), QStringLiteral("AM"));
        QCOMPARE(m_shell->find<QLabel>("dateLine")->text(), QStringLiteral("Friday, December 06 2024"));

        // Navigating to settings replaces the dashboard, after which both QPointers are checked
        // for deletion.
        QTest::mouseClick(m_shell->find<QAbstractButton>("drawerSettings"), Qt::LeftButton);
        QTRY_COMPARE(m_shell->top()->objectName(), QStringLiteral("settingsScreen"));
        // The timer goes with its panel: nothing is left to tick.
        QTRY_VERIFY(panel.isNull());
        QVERIFY(timer.isNull());
    }

    void versionLineShowsTheInstalledVersion_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("line");
        QTest::newRow("from the host") << "1.2.15"
                                       << "Quillmere Provider App - V1.2.15";
        // An empty installed version from the host shows as VUnknown rather than a bare V.
        QTest::newRow("host without a version") << ""
                                                << "Quillmere Provider App - VUnknown";
    }
    // The published record, 1.2.16, is higher than either installed value. Comparing the text
    // again after versionChecked confirms the line keeps showing the installed version.
    void versionLineShowsTheInstalledVersion() {
        QFETCH(QString, installed);
        QFETCH(QString, line);
        m_shell->host().installedVersion = installed;
        m_shell->seed(publishedVersion("1.2.16"));
        m_shell->showRoot(true);
        auto* versionLine = m_shell->find<VersionLine>("versionLine");
        QTRY_COMPARE(versionLine->text(), line);
        QTRY_VERIFY(versionLine->versionChecked());
        QCOMPARE(versionLine->text(), line);
    }

    // Cases that must not prompt against the default installed version, shown as V1.2.15. The
    // version parts are compared as numbers, so 1.2.9 is lower because 9 < 15, even though the
    // run-together digits 129 would beat 1215. Suffixed, empty and missing versions do not count
    // as higher.
    void noPromptUnlessThePublishedVersionIsHigher_data() {
        QTest::addColumn<QString>("published");
        QTest::newRow("equal") << "1.2.15";
        QTest::newRow("lower, digits run together would be higher") << "1.2.9";
        QTest::newRow("lower") << "1.1.99";
        QTest::newRow("not a version") << "1.3.0-beta";
        QTest::newRow("empty") << "";
        QTest::newRow("no AppVersion record") << "<none>";
    }
    void noPromptUnlessThePublishedVersionIsHigher() {
        QFETCH(QString, published);
        if (published != QLatin1String("<none>"))
            m_shell->seed(publishedVersion(published.toUtf8().constData()));
        m_shell->showRoot(true);
        auto* versionLine = m_shell->find<VersionLine>("versionLine");
        QTRY_VERIFY(versionLine->versionChecked());
        // One more event pass after the check lets any dialog it queued open before the test
        // asserts that none is current.
        QCoreApplication::processEvents();
        QVERIFY(!m_shell->dialogs().current());
        QCOMPARE(versionLine->text(), QStringLiteral("Quillmere Provider App - V1.2.15"));
    }

    void higherPublishedVersionPromptsOnEveryOpening_data() {
        QTest::addColumn<QString>("published");
        QTest::newRow("patch") << "1.2.16";
        // 1.3.0 has fewer digits in its last part than 1.2.16 yet is higher, because its minor 3
        // beats 2 before the patch is compared.
        QTest::newRow("minor, fewer digits") << "1.3.0";
    }
    void higherPublishedVersionPromptsOnEveryOpening() {
        QFETCH(QString, published);
        m_shell->seed(publishedVersion(published.toUtf8().constData()));
        m_shell->showRoot(true);

        QTRY_VERIFY(m_shell->dialogs().current());
        QDialog* dialog = m_shell->dialogs().current();
        QCOMPARE(dialog->objectName(), QStringLiteral("upgradeDialog"));
        QCOMPARE(m_shell->findInDialog<QLabel>("upgradeTitle")->text(), QStringLiteral("App update needed!"));
        QCOMPARE(m_shell->findInDialog<QLabel>("upgradeBody")->text(),
                 QStringLiteral("You are using an old version of the app, upgrading is strongly adviced."));
        QCOMPARE(m_shell->findInDialog<QLabel>("latestVersionLabel")->text(),
                 QStringLiteral("latest version: "));
        auto* latest = m_shell->findInDialog<QLabel>("latestVersion");
        QCOMPARE(latest->text(), QStringLiteral("V") + published);
        QCOMPARE(latest->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(latest->font().bold());

        // "Download Update" opens the page and leaves the dialog up; pressing it again opens it again.
        QVERIFY(m_shell->answerDialog(QStringLiteral("Download Update")));
        QVERIFY(m_shell->answerDialog(QStringLiteral("Download Update")));
        // The host records each URL it is asked to open, so two presses must leave two identical
        // entries.
        QCOMPARE(m_shell->host().openedUrls, (QList<QUrl>{QUrl(downloadPage), QUrl(downloadPage)}));
        QCOMPARE(m_shell->dialogs().current(), dialog);

        QVERIFY(m_shell->answerDialog(QStringLiteral("Got it")));
        QTRY_VERIFY(!m_shell->dialogs().current());

        // Coming back to the dashboard shows the prompt again, so dismissing it with Got it is not
        // remembered between openings.
        QTest::mouseClick(m_shell->find<QAbstractButton>("drawerDashboard"), Qt::LeftButton);
        QTRY_VERIFY(m_shell->dialogs().current());
        QCOMPARE(m_shell->findInDialog<QLabel>("latestVersion")->text(), QStringLiteral("V") + published);
        QVERIFY(m_shell->answerDialog(QStringLiteral("Got it")));
        QTRY_VERIFY(!m_shell->dialogs().current());
    }

    void upgradeDialogButtonsTakeTheKeyboard() {
        // A two-part version, 2.0, is still higher than the installed one, so the dialog opens.
        m_shell->seed(publishedVersion("2.0"));
        m_shell->showRoot(true);
        QTRY_VERIFY(m_shell->dialogs().current());
        for (const char* name : {"gotIt", "downloadUpdate"}) {
            auto* button = m_shell->findInDialog<QAbstractButton>(name);
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
            QVERIFY(!button->text().isEmpty());
        }
        // Pressing through the accessibility interface acts like a click.
        QAccessibleInterface* download =
            QAccessible::queryAccessibleInterface(m_shell->findInDialog<QAbstractButton>("downloadUpdate"));
        QCOMPARE(download->text(QAccessible::Name), QStringLiteral("Download Update"));
        download->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A single accessibility press opens the page exactly once and leaves the dialog up.
        QTRY_COMPARE(m_shell->host().openedUrls.size(), 1);
        QVERIFY(m_shell->dialogs().current());
    }

private:
    // Recreated by init for every test function and reset by cleanup.
    std::unique_ptr<ShellHarness> m_shell;
};

QTEST_MAIN(DashboardTest)
#include "dashboard_test.moc"
