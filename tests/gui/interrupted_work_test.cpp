#include "components/common/form_field.h"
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

int storedCount(ShellHarness& h, const char* collection) {
    const json content = h.fixture().server().exportJson();
    const auto documents = content["collections"].find(collection);
    return documents == content["collections"].end() ? 0 : static_cast<int>(documents->size());
}

// A port free at the moment: the server given it can be stopped and started again on it.
int freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

// Work that outlives the ID token or the connection to the server is not lost.
class InterruptedWorkTest final : public QObject {
    Q_OBJECT

private:
    static void openNewCurriculumEditor(ShellHarness& h) {
        h.shell().replace(ScreenId::Curriculums);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        QTest::mouseClick(h.find<QAbstractButton>("addNewCurriculum"), Qt::LeftButton);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("addCurriculumScreen"));
        for (const QString& name : requiredCurriculumFields)
            h.find<FormField>(qPrintable(name))->setText(QStringLiteral("text of ") + name);
    }

private slots:
    // A provider who keeps the app open past the lifetime of the ID token saves without signing in again.
    void aSaveAfterTheIdTokenExpiredNeedsNoNewSignIn() {
        content::ServerSettings server;
        server.idTokenLifetime = std::chrono::seconds(2);
        ShellHarness h(true, server);
        const QDateTime expiry = QDateTime::currentDateTimeUtc().addSecs(2);
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTimeUtc() > expiry.addMSecs(500), 5000);

        openNewCurriculumEditor(h);
        QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);

        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        QCOMPARE(storedCount(h, "Curricula"), 1);
        QVERIFY(!h.messageBar().isVisible());
        QVERIFY(h.fixture().account().isSignedIn());
    }

    // The server goes away while an editor is open and comes back on the same port.
    void aSaveAfterTheServerCameBackStoresOneRecord() {
        content::ServerSettings server;
        server.port = freeLoopbackPort();
        QVERIFY(server.port > 0);
        ShellHarness h(true, server);
        openNewCurriculumEditor(h);
        QWidget* const editor = h.top();
        h.fixture().server().stop();

        QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        QTRY_VERIFY(h.messageBar().isVisible());
        QCOMPARE(h.messageBar().text(), QStringLiteral("The curriculum was not saved"));
        QCOMPARE(h.top(), editor);
        QCOMPARE(entry("lockNavigation").value("status", false), true);
        for (const QString& name : requiredCurriculumFields)
            QCOMPARE(h.find<FormField>(qPrintable(name))->text(), QStringLiteral("text of ") + name);

        QCOMPARE(h.fixture().server().start(), server.port);
        QTest::mouseClick(h.find<QPushButton>("submitCurriculum"), Qt::LeftButton);
        QTRY_COMPARE(h.top()->objectName(), QStringLiteral("curriculumsScreen"));
        QCOMPARE(storedCount(h, "Curricula"), 1);
        const json stored = h.fixture().server().exportJson()["collections"]["Curricula"][0];
        QCOMPARE(stored["fields"]["name"]["stringValue"], "text of curriculumTitle");
        QCOMPARE(entry("lockNavigation").value("status", true), false);
    }
};

QTEST_MAIN(InterruptedWorkTest)
#include "interrupted_work_test.moc"
