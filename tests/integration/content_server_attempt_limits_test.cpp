// The local content server holds back password guessing and floods of reset mails, per address and per
// account, as the account service does.

#include "content_server_test_client.h"

#include <QtTest>

using namespace quillmere::test;
using quillmere::content::AttemptLimits;
using quillmere::content::ServerSettings;

namespace {

// A second account with its own address and password, used to tell per-account limits apart from
// per-address ones.
constexpr const char* otherEmail = "other@example.org";
constexpr const char* otherPassword = "another long password";
// Short, so that the wait for the window to end keeps the test quick.
constexpr std::chrono::milliseconds window{3000};

// Builds settings that allow perAccount attempts per account and perAddress attempts per
// requesting address within the three-second window.
ServerSettings limited(std::size_t perAccount, std::size_t perAddress) {
    ServerSettings settings;
    settings.attemptLimits = AttemptLimits{perAccount, perAddress, window};
    return settings;
}

// Reduces an answer to "OK" for status 200 and otherwise to the message before " : "; for example,
// "TOO_MANY_ATTEMPTS_TRY_LATER : detail" gives "TOO_MANY_ATTEMPTS_TRY_LATER", and a message
// without the separator is kept whole.
QString errorCode(const HttpAnswer& answer) {
    if (answer.status == 200)
        return QStringLiteral("OK");
    const QString message = qs(answer.body.at("error").at("message").get<std::string>());
    return message.section(QStringLiteral(" : "), 0, 0);
}

} // namespace

class ContentServerAttemptLimitsTest final : public QObject {
    Q_OBJECT

private slots:
    void wrongPasswordsLockTheAccountUntilTheWindowEnds() {
        // Three attempts per account, with a per-address limit of 100 that these few requests do
        // not reach.
        SignedInServer s(limited(3, 100));
        s.server.addProvider(otherEmail, "Other", otherPassword);
        for (int attempt = 0; attempt < 3; ++attempt)
            QCOMPARE(errorCode(s.client.signIn(SignedInServer::email, "wrong guess")),
                     QStringLiteral("INVALID_LOGIN_CREDENTIALS"));

        // Even the right password, in any letter case of the address, until the window ends.
        const auto refused = s.client.signIn("Provider@Example.org", SignedInServer::password);
        QCOMPARE(refused.status, 400);
        QCOMPARE(errorCode(refused), QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
        // The other account still signs in, so the lock falls on the one account and not on the
        // client's address.
        QCOMPARE(errorCode(s.client.signIn(otherEmail, otherPassword)), QStringLiteral("OK"));

        // QTRY_COMPARE_WITH_TIMEOUT retries the sign-in until it succeeds, allowing up to 10
        // seconds for the 3-second window to end.
        QTRY_COMPARE_WITH_TIMEOUT(errorCode(s.client.signIn(SignedInServer::email, SignedInServer::password)),
                                  QStringLiteral("OK"), 10000);
        // A success starts the count afresh.
        QCOMPARE(errorCode(s.client.signIn(SignedInServer::email, "wrong guess")),
                 QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
        QCOMPARE(errorCode(s.client.signIn(SignedInServer::email, SignedInServer::password)),
                 QStringLiteral("OK"));
    }

    void oneAddressGuessingManyAccountsIsHeldBack() {
        // Here the address limit is 3 and the account limit is high, so three guesses at unknown
        // accounts use up the address's allowance.
        SignedInServer s(limited(100, 3));
        s.server.addProvider(otherEmail, "Other", otherPassword);
        for (const char* email : {"a@example.org", "b@example.org", "c@example.org"})
            QCOMPARE(errorCode(s.client.signIn(email, "guess")), QStringLiteral("INVALID_LOGIN_CREDENTIALS"));
        QCOMPARE(errorCode(s.client.signIn(otherEmail, otherPassword)),
                 QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
        // Success returns once the window has passed, within 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(errorCode(s.client.signIn(otherEmail, otherPassword)), QStringLiteral("OK"),
                                  5000);
    }

    // Each reset request would send a mail: they are counted whether or not the address is known.
    void resetRequestsAreCountedPerAccountAndPerAddress_data() {
        QTest::addColumn<int>("perAccount");
        QTest::addColumn<int>("perAddress");
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<int>("mailed");
        // Per account 2: all three requests name the same account in different letter cases, so
        // the third is refused and 2 mails are queued.
        QTest::newRow("one account") << 2 << 100
                                     << QStringList{"provider@example.org", "PROVIDER@example.org",
                                                    "provider@example.org"}
                                     << 2;
        // Per address 3: the requests for the unknown x and y count but send nothing, the third,
        // for the known account, queues 1 mail, and the fourth goes over the address limit.
        QTest::newRow("one address") << 100 << 3
                                     << QStringList{"x@example.org", "y@example.org", "provider@example.org",
                                                    "provider@example.org"}
                                     << 1;
    }
    void resetRequestsAreCountedPerAccountAndPerAddress() {
        QFETCH(int, perAccount);
        QFETCH(int, perAddress);
        QFETCH(QStringList, emails);
        QFETCH(int, mailed);
        // The rows hold int limits, converted here to the size_t that AttemptLimits takes.
        SignedInServer s(limited(std::size_t(perAccount), std::size_t(perAddress)));
        QString lastCode;
        for (const QString& email : emails)
            lastCode = errorCode(s.client.account(
                "sendOobCode", Json{{"requestType", "PASSWORD_RESET"}, {"email", email.toStdString()}}));
        // Only the answer to the last request is kept and checked; the mail count below shows how
        // many earlier requests went through.
        QCOMPARE(lastCode, QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"));
        // The outbox holds one entry for each mail that was actually queued.
        QCOMPARE(int(s.server.outbox().size()), mailed);
        // Failed sign-ins and reset requests are counted apart.
        QCOMPARE(errorCode(s.client.signIn(SignedInServer::email, SignedInServer::password)),
                 QStringLiteral("OK"));
    }
};

QTEST_GUILESS_MAIN(ContentServerAttemptLimitsTest)
#include "content_server_attempt_limits_test.moc"
