/*
 * A single test sets the server's ID token lifetime to two seconds and waits until the token has
 * surely lapsed. It then adds a curriculum through its editor and checks that exactly one is
 * stored, that no error shows and that the account is still signed in. storedCount reads the
 * fixture server's exported JSON and counts the documents of one collection.
 */
#include "components/common/form_field.h"
#include "shell_harness.h"

#include <QDateTime>
#include <QPushButton>
#include <QtTest>
#include <chrono>

using namespace quillmere;
using namespace quillmere::test;
using json = nlohmann::ordered_json;

namespace {

const QStringList requiredCurriculumFields{
    "curriculumTitle",      "curriculumObjective0", "curriculumObjective1", "curriculumObjective2",
    "curriculumObjective3", "curriculumObjective4", "curriculumObjective5", "curriculumMemorizations"};

// Returns 0 when the export has no entry for the collection, so a collection that was never
// written counts as empty.
int storedCount(ShellHarness& h, const char* collection) {
    const json content = h.fixture().server().exportJson();
    const auto documents = content["collections"].find(collection);
    return documents == content["collections"].end() ? 0 : static_cast<int>(documents->size());
}

} // namespace

// A provider who keeps the app open past the lifetime of the ID token saves without signing in again.
class ExpiredSessionTest final : public QObject {
    Q_OBJECT

private slots:
    void aSaveAfterTheIdTokenExpiredNeedsNoNewSignIn() {
        content::ServerSettings server;
        server.idTokenLifetime = std::chrono::seconds(2);
        ShellHarness h(true, server);
        const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(2);
        // Polls until half a second past two seconds from now, allowing up to 5000 ms, so the
        // token issued at start-up is past its lifetime.
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTimeUtc() > expiry.addMSecs(500), 5000);

        h.shell().replace(ScreenId::Curriculums);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        QTest::mouseClick(h.find<QAbstractButton>("addNewCurriculum"), Qt::LeftButton);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("addCurriculumScreen"));
        // Each required field gets "text of " followed by its own object name; for example,
        // curriculumTitle receives "text of curriculumTitle".
        for (const QString& name : requiredCurriculumFields)
            h.find<FormField>(qPrintable(name))->setText(QStringLiteral("text of ") + name);
        QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);

        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        QCOMPARE(storedCount(h, "Curricula"), 1);
        QVERIFY(!h.messageBar().isVisible());
        QVERIFY(h.fixture().account().isSignedIn());
    }
};

QTEST_MAIN(ExpiredSessionTest)
#include "expired_session_test.moc"
