/*
 * Checks checkLink against a local LinkServer through a RecordingNetworkAccessManager that keeps
 * every request sent. Each test gets a fresh server and manager from init, and cleanup waits until
 * the manager is idle before destroying both, manager first. A link counts as working only when
 * its final answer, after any redirects, is 200. Text that is not an http or https address fails
 * before any request goes out. A check stops at the status line and within its time limit.
 */
#include "link_server.h"
#include "platform/link_check.h"
#include "recording_network.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QtTest>
#include <memory>

using namespace quillmere;
using namespace quillmere::test;
using namespace std::chrono_literals;

class LinkCheckTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_server = std::make_unique<LinkServer>();
        m_network = std::make_unique<RecordingNetworkAccessManager>();
    }

    void cleanup() {
        // QTRY_VERIFY polls until no request is in flight, so no reply is still running when the
        // manager and then the server are destroyed.
        QTRY_VERIFY(m_network->idle());
        m_network.reset();
        m_server.reset();
    }

    void onlyAFinalStatus200Counts_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("working");

        // 204 is refused even though it is a success status; redirects are followed and judged by
        // the status where they end.
        QTest::newRow("200") << "/ok" << true;
        QTest::newRow("204") << "/no-content" << false;
        QTest::newRow("404") << "/missing" << false;
        QTest::newRow("redirect to 200") << "/redirect" << true;
        QTest::newRow("redirect to 404") << "/redirect-to-missing" << false;
    }

    void onlyAFinalStatus200Counts() {
        QFETCH(QString, path);
        QFETCH(bool, working);
        // For the redirect rows the first recorded request is still the one to the original path.
        QCOMPARE(await(checkLink(*m_network, m_server->url(path))), working);
        // A plain GET, with nothing added.
        QCOMPARE(m_network->sent().first().verb, QByteArray("GET"));
    }

    void whatIsNotAWebAddressFailsWithoutARequest_data() {
        QTest::addColumn<QString>("link");

        // Each row must fail with nothing sent: empty text, plain words, a host without a scheme,
        // the ftp and file schemes, and an http address with no host.
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "see the poster";
        QTest::newRow("no scheme") << "example.org/poster.pdf";
        QTest::newRow("other scheme") << "ftp://example.org/poster.pdf";
        QTest::newRow("local file") << "file:///etc/hostname";
        QTest::newRow("no host") << "http://";
    }

    void whatIsNotAWebAddressFailsWithoutARequest() {
        QFETCH(QString, link);
        QCOMPARE(await(checkLink(*m_network, link)), false);
        QVERIFY(m_network->sent().isEmpty());
    }

    void refusedConnectionFails() {
        // Listening with no port given picks a free one; closing it right after leaves a port with
        // nothing listening, so the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        QCOMPARE(await(checkLink(*m_network, QStringLiteral("http://127.0.0.1:%1/ok").arg(closedPort))),
                 false);
    }

    void largeFileIsNotDownloaded() {
        QElapsedTimer clock;
        clock.start();
        QVERIFY(await(checkLink(*m_network, m_server->url(QStringLiteral("/large")))));
        // Stopped at the status line: what the server managed to push into the socket buffers meanwhile is a
        // small fraction of the file.
        QVERIFY2(m_server->largeBytesSent() < LinkServer::largeFileSize / 8,
                 qPrintable(QStringLiteral("%1 bytes sent").arg(m_server->largeBytesSent())));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }

    void checkThatRunsOutOfTimeFails() {
        QElapsedTimer clock;
        clock.start();
        // 300ms is the check's own time limit; a false result well under the 5 s bound shows that
        // this limit ended the check.
        QCOMPARE(await(checkLink(*m_network, m_server->url(QStringLiteral("/slow")), 300ms)), false);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }

private:
    std::unique_ptr<LinkServer> m_server;
    std::unique_ptr<RecordingNetworkAccessManager> m_network;
};

QTEST_GUILESS_MAIN(LinkCheckTest)
#include "link_check_test.moc"
