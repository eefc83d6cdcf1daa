/*
 * Integration tests that drive AccountClient against two account services behind one
 * AccountBackend interface: a content server run inside the test process and an auth emulator
 * started outside it. Most slots run once per backend row: each calls startBackend, which builds
 * the backend, a RecordingNetworkAccessManager that logs what the client sends, and a client built
 * on the backend's endpoints. cleanup then waits for that network to go idle and destroys client,
 * network and backend in that order. Backends use their own network manager and the send helper to
 * create accounts, read sent mail, check tokens and end sessions without going through the client.
 */
#include "backend/account_client.h"
#include "backend/http_exchange.h"
#include "backend/service_error.h"
#include "recording_network.h"
#include "test_support.h"

#include <QNetworkRequest>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <nlohmann/json.hpp>

using namespace quillmere;
using namespace quillmere::test;
using nlohmann::json;

namespace {

// Used by every backend's endpoints and by the key query item on emulator calls; the
// unreachable-service test checks that an error message never contains it.
const QString testApiKey = QStringLiteral("test-api-key-0123456789");

// Sends one JSON request and waits for its answer through await. A null body, the default, goes
// out as an empty payload rather than the text of a JSON null, so GET and DELETE calls carry
// nothing. The Authorization header is set only when an ID token is given.
HttpAnswer send(QNetworkAccessManager& network, const QByteArray& verb, const QUrl& url,
                const json& body = nullptr, const QString& idToken = {}) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!idToken.isEmpty()) {
        request.setRawHeader("Authorization", "Bearer " + idToken.toUtf8());
    }
    return await(exchange(network, request, verb,
                          body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump())));
}

// One account service the client must work with, and what a test needs to look behind it.
class AccountBackend {
public:
    virtual ~AccountBackend() = default;
    // The endpoints a client under test is built with; each backend derives them from its own
    // origin or project.
    virtual ServiceEndpoints endpoints() const = 0;
    virtual void createAccount(const QString& email, const QString& password) = 0;
    // Addresses to which a password-reset e-mail was requested, oldest first.
    virtual QStringList passwordResetsSentTo() = 0;
    // Whether the service accepts the ID token for a request that needs a signed-in account.
    virtual bool acceptsIdToken(const QString& idToken) = 0;
    // Ends every session of the account in a way the service renews none of them after: a new password set
    // with the content server tool, an account disabled by the emulator's administrator (the emulator keeps
    // sessions alive across a password change, unlike the cloud service).
    virtual void endSessions(const QString& email) = 0;
};

// The local content server: accounts and content on one origin.
class ContentServerBackend final : public AccountBackend {
public:
    // The server is started in the constructor and stopped in the destructor, so it runs exactly
    // as long as this backend object does.
    ContentServerBackend()
        : m_server(":memory:") {
        m_server.start();
    }
    ~ContentServerBackend() override { m_server.stop(); }

    // Every service shares the server's one origin; the project id is a fixed name and the key is
    // the shared test key.
    ServiceEndpoints endpoints() const override {
        return ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(m_server.origin())),
                                              QStringLiteral("quillmere-local"), testApiKey);
    }

    void createAccount(const QString& email, const QString& password) override {
        m_server.addProvider(email.toStdString(), "Provider", password.toStdString());
    }

    // Keeps only password-reset entries, in the outbox's own order, so other kinds of mail never
    // count towards a test's expected list.
    QStringList passwordResetsSentTo() override {
        QStringList addresses;
        for (const content::OutboxEntry& entry : m_server.outbox()) {
            if (entry.requestType == "PASSWORD_RESET") {
                addresses.append(QString::fromStdString(entry.email));
            }
        }
        return addresses;
    }

    // A content request: the store refuses every request without a valid ID token.
    bool acceptsIdToken(const QString& idToken) override {
        // Reads the Users collection with the token; only status 200 counts as accepted, so any
        // refusal or failed connection gives false.
        QUrl url = endpoints().firestoreDocuments;
        url.setPath(url.path() + QStringLiteral("/Users"));
        return send(m_network, "GET", url, nullptr, idToken).httpStatus == 200;
    }

    void endSessions(const QString& email) override {
        // Setting a new password on this server ends the account's sessions, which is what the
        // interface asks for.
        m_server.setPassword(email.toStdString(), "a-new-password");
    }

private:
    content::ContentServer m_server;
    // Separate from the client's recording manager, so the backend's own requests never show up in
    // the sent-request counts the tests check.
    QNetworkAccessManager m_network;
};

// The official emulator started by the test script (tests/emulators/start-auth-emulator).
class AuthEmulatorBackend final : public AccountBackend {
public:
    // Deletes every emulator account first, so each row starts from an empty service; anything
    // other than 200 throws and the row errors out.
    AuthEmulatorBackend(QString host, QString projectId)
        : m_origin(QStringLiteral("http://") + host)
        , m_projectId(std::move(projectId)) {
        const HttpAnswer cleared = send(m_network, "DELETE", emulatorUrl(QStringLiteral("accounts")));
        if (cleared.httpStatus != 200) {
            throw std::runtime_error("the account emulator did not clear its accounts");
        }
    }

    // ServiceEndpoints::cloud follows FIREBASE_AUTH_EMULATOR_HOST, as the app does.
    ServiceEndpoints endpoints() const override { return ServiceEndpoints::cloud(m_projectId, testApiKey); }

    // Creates the account through the signUp method with the test key; a refusal throws with the
    // service's answer body in the message.
    void createAccount(const QString& email, const QString& password) override {
        const HttpAnswer created = send(m_network, "POST", accountsMethod(QStringLiteral("signUp")),
                                        {{"email", email.toStdString()},
                                         {"password", password.toStdString()},
                                         {"returnSecureToken", true}});
        if (created.httpStatus != 200) {
            throw std::runtime_error("the account emulator refused to create an account: " +
                                     created.body.toStdString());
        }
    }

    // A missing oobCodes list reads as empty, and an entry without an e-mail gives an empty string
    // instead of throwing.
    QStringList passwordResetsSentTo() override {
        const HttpAnswer answer = send(m_network, "GET", emulatorUrl(QStringLiteral("oobCodes")));
        QStringList addresses;
        for (const json& code : json::parse(answer.body.toStdString()).value("oobCodes", json::array())) {
            if (code.value("requestType", "") == "PASSWORD_RESET") {
                addresses.append(QString::fromStdString(code.value("email", "")));
            }
        }
        return addresses;
    }

    // The lookup method answers 200 only for a token it accepts.
    bool acceptsIdToken(const QString& idToken) override {
        const HttpAnswer answer = send(m_network, "POST", accountsMethod(QStringLiteral("lookup")),
                                       {{"idToken", idToken.toStdString()}});
        return answer.httpStatus == 200;
    }

    // Looks up the account's localId by e-mail and then disables it, both with the "owner" bearer
    // token as the administrator; if no user is found, at(0) throws before any update is sent.
    void endSessions(const QString& email) override {
        const HttpAnswer found =
            send(m_network, "POST", accountsMethod(QStringLiteral("lookup")),
                 {{"email", json::array({email.toStdString()})}}, QStringLiteral("owner"));
        const std::string localId =
            json::parse(found.body.toStdString()).value("users", json::array()).at(0).value("localId", "");
        const HttpAnswer disabled =
            send(m_network, "POST", accountsMethod(QStringLiteral("update")),
                 {{"localId", localId}, {"disableUser", true}}, QStringLiteral("owner"));
        if (disabled.httpStatus != 200) {
            throw std::runtime_error("the account emulator did not disable the account: " +
                                     disabled.body.toStdString());
        }
    }

private:
    // Builds an emulator admin URL; with project "demo" and resource "accounts" the path is
    // /emulator/v1/projects/demo/accounts.
    QUrl emulatorUrl(const QString& resource) const {
        return QUrl(m_origin + QStringLiteral("/emulator/v1/projects/%1/%2").arg(m_projectId, resource));
    }

    // Appends the method to the identityToolkit path and adds the key; "lookup" gives a path
    // ending in /accounts:lookup with ?key= and the test key.
    QUrl accountsMethod(const QString& method) const {
        QUrl url = endpoints().identityToolkit;
        url.setPath(url.path() + QStringLiteral("/accounts:") + method);
        appendQueryItem(url, QStringLiteral("key"), testApiKey);
        return url;
    }

    QString m_origin;
    QString m_projectId;
    QNetworkAccessManager m_network;
};

} // namespace

class AccountClientTest : public QObject {
    Q_OBJECT

private slots:
    // Waits until no request of the client is in flight before deleting anything, so no reply
    // arrives for a destroyed client. The client is built on the network manager, so it is reset
    // first; the backend goes last, after nothing can reach it.
    void cleanup() {
        if (m_network) {
            QTRY_VERIFY(m_network->idle());
        }
        m_account.reset();
        m_network.reset();
        m_backend.reset();
    }

    void signInAndSignOut_data() { addBackendRows(); }
    // Before sign-in, asking for a token gives an empty string, not an error; after sign-out the
    // same holds again.
    void signInAndSignOut() {
        if (!startBackend()) {
            return;
        }
        m_backend->createAccount(QStringLiteral("mary@example.org"), QStringLiteral("secret-word"));
        QVERIFY(!m_account->isSignedIn());
        QCOMPARE(await(m_account->idToken()), QString());

        await(
            m_account->signInWithPassword(QStringLiteral("mary@example.org"), QStringLiteral("secret-word")));
        QVERIFY(m_account->isSignedIn());
        QCOMPARE(m_account->signedInEmail(), QStringLiteral("mary@example.org"));
        QVERIFY(!m_account->signedInLocalId().isEmpty());
        const QString idToken = await(m_account->idToken());
        // Checks the token against the service itself, not just that the client holds one.
        QVERIFY(m_backend->acceptsIdToken(idToken));

        m_account->signOut();
        QVERIFY(!m_account->isSignedIn());
        QCOMPARE(await(m_account->idToken()), QString());
    }

    void refusedSignIns_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        // A row passes when the status is any one of its list; for example a wrong password may
        // come back as INVALID_PASSWORD or INVALID_LOGIN_CREDENTIALS.
        QTest::addColumn<QStringList>("statuses"); // enumeration protection merges the first two kinds

        // Each of the four cases is added once per backend, giving eight rows whose names start
        // with the backend.
        for (const char* backend : {"content server", "auth emulator"}) {
            QTest::addRow("%s: wrong password", backend)
                << backend << "mary@example.org"
                << "wrong-word" << QStringList{"INVALID_PASSWORD", "INVALID_LOGIN_CREDENTIALS"};
            QTest::addRow("%s: unknown account", backend)
                << backend << "nobody@example.org"
                << "secret-word" << QStringList{"EMAIL_NOT_FOUND", "INVALID_LOGIN_CREDENTIALS"};
            QTest::addRow("%s: empty password", backend) << backend << "mary@example.org"
                                                         << "" << QStringList{"MISSING_PASSWORD"};
            QTest::addRow("%s: empty e-mail", backend)
                << backend << ""
                << "secret-word" << QStringList{"MISSING_EMAIL", "INVALID_EMAIL"};
        }
    }

    // The backend column is read inside startBackend, so only the columns used here are fetched.
    void refusedSignIns() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QStringList, statuses);
        if (!startBackend()) {
            return;
        }
        m_backend->createAccount(QStringLiteral("mary@example.org"), QStringLiteral("secret-word"));
        try {
            await(m_account->signInWithPassword(email, password));
            QFAIL("the sign-in was accepted");
        } catch (const AccountError& error) {
            // QVERIFY2 prints the status actually received when it is not one the row allows.
            QVERIFY2(statuses.contains(error.status()), qPrintable(error.status()));
            QCOMPARE(error.httpStatus(), 400);
        }
        QVERIFY(!m_account->isSignedIn());
    }

    void passwordResetIsRecorded_data() { addBackendRows(); }
    // A valid request must be recorded once; a request without an address must fail and must leave
    // the count of recorded resets at one.
    void passwordResetIsRecorded() {
        if (!startBackend()) {
            return;
        }
        m_backend->createAccount(QStringLiteral("mary@example.org"), QStringLiteral("secret-word"));
        await(m_account->sendPasswordResetEmail(QStringLiteral("mary@example.org")));
        QCOMPARE(m_backend->passwordResetsSentTo(), QStringList{"mary@example.org"});

        try {
            await(m_account->sendPasswordResetEmail(QString()));
            QFAIL("a reset without an address was accepted");
        } catch (const AccountError& error) {
            QVERIFY2(error.status() == u"MISSING_EMAIL" || error.status() == u"INVALID_EMAIL",
                     qPrintable(error.status()));
        }
        QCOMPARE(m_backend->passwordResetsSentTo().size(), 1);
    }

    void forcedRefreshGivesAWorkingToken_data() { addBackendRows(); }
    // The backend name is fetched here as well because the inequality check below applies only to
    // the content server.
    void forcedRefreshGivesAWorkingToken() {
        QFETCH(QString, backend);
        if (!startBackend()) {
            return;
        }
        m_backend->createAccount(QStringLiteral("mary@example.org"), QStringLiteral("secret-word"));
        await(
            m_account->signInWithPassword(QStringLiteral("mary@example.org"), QStringLiteral("secret-word")));
        const QString first = await(m_account->idToken());
        // A fresh token is reused, not refreshed.
        QCOMPARE(await(m_account->idToken()), first);
        // No POST to a token endpoint has happened yet, since the first token was still fresh.
        QVERIFY(m_network->targetsOf("POST").filter(QStringLiteral("token")).isEmpty());

        const QString refreshed = await(m_account->idToken(true));
        // The forced refresh sends exactly one POST, to v1/token.
        QCOMPARE(m_network->targetsOf("POST").filter(QStringLiteral("token")), QStringList{"v1/token"});
        QVERIFY(!refreshed.isEmpty());
        // The emulator's tokens are signed claims that may come out the same within one second; the local
        // server's are random.
        if (backend == u"content server") {
            QVERIFY(refreshed != first);
        }
        QVERIFY(m_backend->acceptsIdToken(refreshed));
        QCOMPARE(await(m_account->idToken()), refreshed);
        QVERIFY(m_account->isSignedIn());
    }

    void concurrentCallersShareOneRefresh_data() { addBackendRows(); }
    // Two forced refreshes started before either settles must resolve to the same token through
    // one POST.
    void concurrentCallersShareOneRefresh() {
        if (!startBackend()) {
            return;
        }
        m_backend->createAccount(QStringLiteral("mary@example.org"), QStringLiteral("secret-word"));
        await(
            m_account->signInWithPassword(QStringLiteral("mary@example.org"), QStringLiteral("secret-word")));
        // Clears the sign-in request so only refresh requests are counted below.
        m_network->clearSent();

        auto first = m_account->idToken(true);
        auto second = m_account->idToken(true);
        const QString firstToken = await(std::move(first));
        const QString secondToken = await(std::move(second));

        QCOMPARE(firstToken, secondToken);
        QCOMPARE(m_network->targetsOf("POST"), QStringList{"v1/token"});

        // Once settled, the next forced refresh is a new request.
        await(m_account->idToken(true));
        // One request from the pair above plus this one gives two.
        QCOMPARE(m_network->targetsOf("POST").size(), 2);
    }

    // The token service refuses the refresh token of a session that has ended.
    void anEndedSessionIsNotRenewed_data() { addBackendRows(); }
    // Ending the session behind the client must make a forced refresh throw SessionEndedError with
    // status 400, emit sessionEnded once, and sign the client out.
    void anEndedSessionIsNotRenewed() {
        if (!startBackend()) {
            return;
        }
        m_backend->createAccount(QStringLiteral("mary@example.org"), QStringLiteral("secret-word"));
        await(
            m_account->signInWithPassword(QStringLiteral("mary@example.org"), QStringLiteral("secret-word")));
        // The spy is attached before the session ends so the one emission is caught.
        QSignalSpy ended(m_account.get(), &AccountClient::sessionEnded);
        m_backend->endSessions(QStringLiteral("mary@example.org"));

        try {
            await(m_account->idToken(true));
            QFAIL("an ended session was renewed");
        } catch (const SessionEndedError& error) {
            QCOMPARE(error.httpStatus(), 400);
        }
        QCOMPARE(ended.count(), 1);
        QVERIFY(!m_account->isSignedIn());
        // Nothing is left to renew, so nothing more is asked of the service.
        m_network->clearSent();
        // Once signed out, a forced refresh gives an empty token and sends no POST at all.
        QCOMPARE(await(m_account->idToken(true)), QString());
        QVERIFY(m_network->targetsOf("POST").isEmpty());
    }

    // A refresh that cannot reach the service is a passing failure: the session stays.
    void aRefreshWithoutTheServiceKeepsTheSession() {
        // Builds its own server and client instead of a backend row so the server can be stopped
        // while the client is still signed in.
        content::ContentServer server(":memory:");
        server.start();
        server.addProvider("mary@example.org", "Provider", "secret-word");
        QNetworkAccessManager network;
        AccountClient account(network,
                              ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(server.origin())),
                                                             QStringLiteral("quillmere-local"), testApiKey));
        await(account.signInWithPassword(QStringLiteral("mary@example.org"), QStringLiteral("secret-word")));
        QSignalSpy ended(&account, &AccountClient::sessionEnded);
        // With the server stopped, the refresh fails at the transport level, so the error has HTTP
        // status 0.
        server.stop();

        try {
            await(account.idToken(true));
            QFAIL("a refresh without the service succeeded");
        } catch (const SessionEndedError&) {
            QFAIL("a lost connection ended the session");
        } catch (const AccountError& error) {
            QCOMPARE(error.httpStatus(), 0);
        }
        QCOMPARE(ended.count(), 0);
        QVERIFY(account.isSignedIn());
    }

    // Signing out while a forced refresh is in flight must win: the pending refresh resolves to an
    // empty token and the client stays signed out.
    void signOutDuringARefreshWins() {
        ContentServerBackend backend;
        RecordingNetworkAccessManager network;
        AccountClient account(network, backend.endpoints());
        backend.createAccount(QStringLiteral("mary@example.org"), QStringLiteral("secret-word"));
        await(account.signInWithPassword(QStringLiteral("mary@example.org"), QStringLiteral("secret-word")));

        auto refreshing = account.idToken(true);
        account.signOut();
        QCOMPARE(await(std::move(refreshing)), QString());
        QVERIFY(!account.isSignedIn());
        // The abandoned request must settle before the local server, network and client are
        // destroyed at the end of the slot.
        QTRY_VERIFY(network.idle());
    }

    void unreachableServiceIsAnAccountError() {
        // Listening on port zero gets a free local port; closing the probe leaves that port with
        // nothing listening, so the client's connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QUrl closed(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()));
        probe.close();

        QNetworkAccessManager network;
        AccountClient account(network,
                              ServiceEndpoints::singleOrigin(closed, QStringLiteral("p"), testApiKey));
        try {
            await(account.signInWithPassword(QStringLiteral("mary@example.org"),
                                             QStringLiteral("secret-word")));
            QFAIL("a sign-in without a service succeeded");
        } catch (const AccountError& error) {
            // A failed connection is reported as an AccountError with HTTP status 0 and
            // NETWORK_REQUEST_FAILED as its status.
            QCOMPARE(error.httpStatus(), 0);
            QCOMPARE(error.status(), QStringLiteral("NETWORK_REQUEST_FAILED"));
            // The error text must not include the API key, even though the request URLs may carry
            // it.
            QVERIFY(!QString::fromUtf8(error.what()).contains(testApiKey));
        }
    }

private:
    // One backend column with two rows; the slots that use it fetch the column through
    // startBackend.
    static void addBackendRows() {
        QTest::addColumn<QString>("backend");
        QTest::newRow("content server") << QStringLiteral("content server");
        QTest::newRow("auth emulator") << QStringLiteral("auth emulator");
    }

    // Starts the row's backend and a client for it. False when the row is skipped or failed.
    bool startBackend() {
        // QFETCH here reads the row of the test slot that called this helper.
        QFETCH(QString, backend);
        if (backend == u"content server") {
            m_backend = std::make_unique<ContentServerBackend>();
        } else {
            const QString host = qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST");
            const QString project = qEnvironmentVariable("QUILLMERE_EMULATOR_PROJECT");
            if (host.isEmpty() || project.isEmpty()) {
                const char* why = "FIREBASE_AUTH_EMULATOR_HOST and QUILLMERE_EMULATOR_PROJECT are not set; "
                                  "scripts/test starts the account emulator and sets them";
                // On CI a missing emulator fails the row rather than skipping it, so the emulator
                // rows cannot pass unnoticed.
                if (qEnvironmentVariable("CI") == u"true") {
                    QTest::qFail(why, __FILE__, __LINE__);
                } else {
                    QTest::qSkip(why, __FILE__, __LINE__);
                }
                // qSkip and qFail called from this helper do not leave the calling slot, so the
                // caller must return when this gives false.
                return false;
            }
            m_backend = std::make_unique<AuthEmulatorBackend>(host, project);
        }
        // A fresh recording manager for each row, so sent-request counts never carry over between
        // rows.
        m_network = std::make_unique<RecordingNetworkAccessManager>();
        m_account = std::make_unique<AccountClient>(*m_network, m_backend->endpoints());
        return true;
    }

    // Declared so that default destruction also runs client, then network, then backend, the same
    // order cleanup uses.
    std::unique_ptr<AccountBackend> m_backend;
    std::unique_ptr<RecordingNetworkAccessManager> m_network;
    std::unique_ptr<AccountClient> m_account;
};

QTEST_GUILESS_MAIN(AccountClientTest)
#include "account_client_test.moc"
