// The app's clients and configuration pointed at a content server shared over HTTPS.

#include "backend/service_error.h"
#include "models/curriculum_model.h"
#include "platform/app_configuration.h"
#include "test_certificate.h"
#include "test_support.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QtTest>

using namespace quillmere;
using namespace quillmere::test;

namespace {

constexpr const char* email = "provider@example.org";
constexpr const char* password = "correct horse battery";

// One import document for importJson: a Curricula collection holding a single document c1, whose
// name "Shared" is what clientsSignInAndReadOverHttps reads back.
nlohmann::ordered_json sharedContent() {
    const nlohmann::ordered_json curriculum = {{"name", "Shared"},
                                               {"grade", "1st Grade"},
                                               {"type", "Sunday School Curriculum"},
                                               {"objectives", {"Bible"}},
                                               {"methods", "Stories"},
                                               {"characteristics", {"Social"}},
                                               {"memorizations", "Psalm"},
                                               {"units", nlohmann::json::array()},
                                               {"lastUpdatedBy", "e-1"},
                                               {"lastUpdatedAt", "Mon, Nov 2, 2026"},
                                               {"color", "#ff6e9dd0"}};
    return {{"collections", {{"Curricula", {{{"id", "c1"}, {"data", curriculum}}}}}}};
}

} // namespace

class SharedContentServerTest final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_certificates;
    // Rebuilt in init and destroyed in cleanup, so each test starts from an in-memory server with
    // the same provider and content.
    std::unique_ptr<content::ContentServer> m_server;

    // The trust is the process's: each test names the one CA it trusts, on top of the system's.
    ServiceEndpoints endpointsTrusting(const QString& caName) const {
        // Restores the trust captured at construction before adding caName, so a CA trusted by an
        // earlier test never carries over into this one.
        QSslConfiguration::setDefaultConfiguration(m_systemTrust);
        // trustCertificateAuthorities returns false when the file yields no certificate, and
        // qFatal then stops the whole run rather than letting it go on with the wrong trust.
        if (!trustCertificateAuthorities(m_certificates.filePath(caName)))
            qFatal("no certificate in %s", qPrintable(caName));
        // The project name is the one in ContentServerClient::documentsPath, the project of a
        // server with default settings.
        return ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(m_server->origin())),
                                              QStringLiteral("quillmere-local"), QStringLiteral("shared"));
    }

    // Captured when the test object is built, before any slot changes the process-wide default.
    QSslConfiguration m_systemTrust = QSslConfiguration::defaultConfiguration();

private slots:
    void initTestCase() {
        QVERIFY(makeTestCertificate(m_certificates, QStringLiteral("server")));
        QVERIFY(makeTestCertificate(m_certificates, QStringLiteral("stranger")));
    }

    void init() {
        content::ServerSettings settings;
        settings.tlsCertificateFile = m_certificates.filePath("server.pem").toStdString();
        settings.tlsKeyFile = m_certificates.filePath("server.key").toStdString();
        m_server = std::make_unique<content::ContentServer>(":memory:", settings);
        m_server->addProvider(email, "Provider", password);
        // Content is imported before start(), so it is already in place for the first request.
        m_server->importJson(sharedContent());
        m_server->start();
    }
    void cleanup() { m_server.reset(); }

    void clientsSignInAndReadOverHttps() {
        QNetworkAccessManager network;
        const ServiceEndpoints endpoints = endpointsTrusting(QStringLiteral("server.pem"));
        AccountClient account(network, endpoints);
        FirestoreClient store(network, endpoints, account);
        // This sign-in goes through only if the server certificate verifies against server.pem,
        // which was added to the trust.
        await(account.signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        QVERIFY(account.isSignedIn());
        // The read goes through the store signed in above; the one curriculum expected is the one
        // imported as c1.
        const std::vector<Curriculum> curricula = await(getAllCurriculums(store));
        QCOMPARE(curricula.size(), std::size_t(1));
        QCOMPARE(curricula.front().name.value_or(QString()), QStringLiteral("Shared"));
    }

    // A certificate that does not verify is refused, never ignored, and the error names the cause.
    void certificateThatDoesNotVerifyIsRefused() {
        QNetworkAccessManager network;
        // Trusting stranger.pem instead means the server's certificate fails verification.
        AccountClient account(network, endpointsTrusting(QStringLiteral("stranger.pem")));
        try {
            await(account.signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
            QFAIL("the sign-in went through a certificate that does not verify");
        } catch (const AccountError& error) {
            // The refusal arrives as an AccountError with status NETWORK_REQUEST_FAILED, and its
            // message has to name the refused TLS certificate.
            QCOMPARE(error.status(), QStringLiteral("NETWORK_REQUEST_FAILED"));
            QVERIFY2(error.message().contains(QStringLiteral("TLS certificate was refused")),
                     qPrintable(error.message()));
        }
        // A refused sign-in leaves the client signed out.
        QVERIFY(!account.isSignedIn());
    }

    void unreadableCaFileIsReported() {
        // A key file holds no certificate and an absent file cannot be read, so both calls return
        // false.
        QVERIFY(!trustCertificateAuthorities(m_certificates.filePath(QStringLiteral("server.key"))));
        QVERIFY(!trustCertificateAuthorities(m_certificates.filePath(QStringLiteral("absent.pem"))));
    }

    void configurationNamesTheSharedServer() {
        // The environment starts empty and is filled by hand, so the process's own variables play
        // no part.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("QUILLMERE_CONTENT_SERVER"),
                           QStringLiteral(" https://office:8443 "));
        environment.insert(QStringLiteral("QUILLMERE_CONTENT_SERVER_CA"),
                           QStringLiteral("/etc/office-ca.pem"));
        const AppConfiguration configuration = AppConfiguration::fromBuildAndEnvironment(environment);
        // Spaces around the server address are trimmed; the CA path is kept as given.
        QCOMPARE(configuration.contentServer, QStringLiteral("https://office:8443"));
        QCOMPARE(configuration.contentServerCaFile, QStringLiteral("/etc/office-ca.pem"));
        // Naming a server means the app does not use the local content server.
        QVERIFY(!configuration.usesLocalContentServer());
    }
};

QTEST_GUILESS_MAIN(SharedContentServerTest)
#include "shared_content_server_test.moc"
