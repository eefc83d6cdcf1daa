// The local content server shared on a network: HTTPS with a certificate made for the test, and no plain
// HTTP beyond loopback unless asked for.

#include "content_server_test_client.h"
#include "test_certificate.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillmere::test;
using quillmere::content::ContentServer;
using quillmere::content::ServerSettings;

namespace {

constexpr const char* email = "provider@example.org";
constexpr const char* password = "correct horse battery";

// Builds the settings of a TLS server from the "server" certificate and key made in initTestCase;
// every other setting keeps its default.
ServerSettings tlsSettings(const QTemporaryDir& directory) {
    ServerSettings settings;
    settings.tlsCertificateFile = directory.filePath("server.pem").toStdString();
    settings.tlsKeyFile = directory.filePath("server.key").toStdString();
    return settings;
}

// A client that verifies the server's certificate against `caFile`, as the app does.
std::unique_ptr<httplib::SSLClient> verifyingClient(int port, const QString& caFile) {
    // Verification is turned on explicitly, so a server certificate that does not chain to caFile
    // makes the request fail with SSLServerVerification.
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(caFile.toStdString());
    client->enable_server_certificate_verification(true);
    return client;
}

// Signs in with the file's own provider credentials and no Authorization header, returning the raw
// result so a caller can tell a transport failure (a false result) from an HTTP status.
httplib::Result signIn(httplib::SSLClient& client) {
    const Json body{{"email", email}, {"password", password}, {"returnSecureToken", true}};
    return client.Post("/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword?key=k", body.dump(),
                       "application/json");
}

} // namespace

class ContentServerTlsTest final : public QObject {
    Q_OBJECT

private:
    // One temporary directory for the whole test case: its certificates are made once, and it is
    // removed with the test object.
    QTemporaryDir m_certificates;

private slots:
    void initTestCase() {
        // Two unrelated pairs: "server" is what the server presents, and "stranger" serves as a CA
        // that the server's certificate does not chain to.
        QVERIFY(makeTestCertificate(m_certificates, QStringLiteral("server")));
        QVERIFY(makeTestCertificate(m_certificates, QStringLiteral("stranger")));
    }

    void servesHttpsToAClientThatTrustsTheCertificate() {
        ContentServer server(":memory:", tlsSettings(m_certificates));
        server.addProvider(email, "Provider", password);
        const int port = server.start();
        // With TLS the origin takes the https scheme and carries the port that start() actually
        // bound.
        QCOMPARE(QString::fromStdString(server.origin()), QStringLiteral("https://127.0.0.1:%1").arg(port));

        auto client = verifyingClient(port, m_certificates.filePath("server.pem"));
        const auto signedIn = signIn(*client);
        QVERIFY2(signedIn, httplib::to_string(signedIn.error()).c_str());
        QCOMPARE(signedIn->status, 200);
        // parse throws on a body that is not JSON and at throws when idToken is missing; either
        // one ends the test.
        const std::string idToken = Json::parse(signedIn->body).at("idToken").get<std::string>();
        const auto listed = client->Get(std::string(ContentServerClient::documentsPath) + "/Curricula",
                                        {{"Authorization", "Bearer " + idToken}});
        QVERIFY(listed);
        QCOMPARE(listed->status, 200);
    }

    void refusesAClientWithoutTheRightCertificate() {
        ContentServer server(":memory:", tlsSettings(m_certificates));
        server.addProvider(email, "Provider", password);
        const int port = server.start();

        // Trusting only the stranger CA, the handshake fails before any HTTP is exchanged: the
        // result is false and its error names server verification.
        auto stranger = verifyingClient(port, m_certificates.filePath("stranger.pem"));
        const auto refused = signIn(*stranger);
        QVERIFY(!refused);
        QCOMPARE(refused.error(), httplib::Error::SSLServerVerification);

        // Plain HTTP gets no answer from the HTTPS port.
        httplib::Client plain("127.0.0.1", port);
        QVERIFY(!plain.Get("/"));
    }

    // Three ways to make start() refuse: a certificate file that does not exist, a key that
    // belongs to the stranger certificate, and a key with no certificate at all.
    void unusableCertificateOrKeyIsRefused_data() {
        QTest::addColumn<QString>("certificate");
        QTest::addColumn<QString>("key");
        QTest::newRow("missing certificate") << "absent.pem"
                                             << "server.key";
        QTest::newRow("key of another certificate") << "server.pem"
                                                    << "stranger.key";
        QTest::newRow("key without certificate") << ""
                                                 << "server.key";
    }
    void unusableCertificateOrKeyIsRefused() {
        QFETCH(QString, certificate);
        QFETCH(QString, key);
        ServerSettings settings;
        // An empty name has to map to an empty setting, because filePath of an empty name would
        // still give a path inside the directory, not "no certificate".
        settings.tlsCertificateFile =
            certificate.isEmpty() ? std::string() : m_certificates.filePath(certificate).toStdString();
        settings.tlsKeyFile = m_certificates.filePath(key).toStdString();
        ContentServer server(":memory:", settings);
        // A refused start throws std::runtime_error and leaves the server not running, which
        // isRunning confirms.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, server.start());
        QVERIFY(!server.isRunning());
    }

    void plainHttpServesOnlyLoopbackUnlessAllowed_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("insecure");
        QTest::addColumn<bool>("served");
        QTest::newRow("loopback") << "127.0.0.1" << false << false << true;
        QTest::newRow("IPv6 loopback") << "::1" << false << false << true;
        QTest::newRow("every address") << "0.0.0.0" << false << false << false;
        QTest::newRow("every address, insecure allowed") << "0.0.0.0" << false << true << true;
        QTest::newRow("every address with TLS") << "0.0.0.0" << true << false << true;
    }
    void plainHttpServesOnlyLoopbackUnlessAllowed() {
        QFETCH(QString, host);
        QFETCH(bool, tls);
        QFETCH(bool, insecure);
        QFETCH(bool, served);
        ServerSettings settings = tls ? tlsSettings(m_certificates) : ServerSettings{};
        settings.host = host.toStdString();
        settings.allowInsecureNetwork = insecure;
        ContentServer server(":memory:", settings);
        if (served) {
            // The machine may have no IPv6; what matters is that no refusal stops it.
            try {
                server.start();
            } catch (const std::runtime_error& error) {
                // Only an error whose message contains "without TLS" fails a served row; other
                // start errors, such as those from a missing IPv6 stack, pass.
                QVERIFY2(std::string(error.what()).find("without TLS") == std::string::npos, error.what());
            }
        } else {
            // Any std::runtime_error counts as the refusal here; its message is not checked.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, server.start());
        }
    }

    // The exit code separates a refused setting (1, plain HTTP on every address) from a malformed
    // command line (2): a certificate given without its key, or a value attached to the
    // --insecure-lan flag, which prints the usage.
    void toolRefusesAndWarns_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("every address without TLS") << QStringList{"--host", "0.0.0.0"} << 1 << "without TLS";
        QTest::newRow("certificate without key")
            << QStringList{"--tls-cert", m_certificates.filePath("server.pem")} << 2 << "go together";
        QTest::newRow("value given to the flag") << QStringList{"--insecure-lan=yes"} << 2 << "Usage:";
    }
    void toolRefusesAndWarns() {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        // A fresh directory per row gives each run its own data file through --data; the check
        // needs the tool to exit on its own within 30 s.
        QTemporaryDir directory;
        QProcess tool;
        tool.start(QStringLiteral(QUILLMERE_CONTENT_SERVER_TOOL),
                   QStringList{"serve", "--data", directory.filePath("content.sqlite")} + options);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), exitCode);
        // Only standard error is searched, so each expected phrase has to appear there.
        QVERIFY(QString::fromUtf8(tool.readAllStandardError()).contains(error));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ContentServerTlsTest)
#include "content_server_tls_test.moc"
