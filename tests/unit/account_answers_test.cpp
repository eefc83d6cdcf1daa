/*
 * Checks that the sign-in and token-refresh answer decoders derive the same token lifetime from
 * the same expiry value, whether it is sent as text or as a number. They fall back to 3600 seconds
 * when the value is missing, unreadable, zero, negative or wider than 64 bits.
 */
#include "backend/account_client.h"

#include <QtTest>
#include <nlohmann/json.hpp>

using namespace quillmere;

class AccountAnswersTest final : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the expiry as raw JSON text, so a quoted row becomes a JSON string and a bare
    // one a JSON number.
    void tokenLifetime_data() {
        QTest::addColumn<QByteArray>("expiresIn");
        QTest::addColumn<qint64>("lifetimeSeconds");
        QTest::newRow("text, as the service sends it") << QByteArray(R"("3600")") << qint64(3600);
        QTest::newRow("short text") << QByteArray(R"("2")") << qint64(2);
        QTest::newRow("number") << QByteArray("1800") << qint64(1800);
        QTest::newRow("missing") << QByteArray() << qint64(3600);
        QTest::newRow("not a number") << QByteArray(R"("soon")") << qint64(3600);
        QTest::newRow("zero") << QByteArray(R"("0")") << qint64(3600);
        QTest::newRow("negative text") << QByteArray(R"("-60")") << qint64(3600);
        QTest::newRow("negative number") << QByteArray("-60") << qint64(3600);
        // 18446744073709551615 exceeds the largest qint64, 9223372036854775807, so it gets the
        // default too.
        QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551615") << qint64(3600);
    }

    // A lifetime that is not positive would make every request refresh the token first.
    void tokenLifetime() {
        QFETCH(QByteArray, expiresIn);
        QFETCH(qint64, lifetimeSeconds);
        // The two answers spell their keys differently, camel case against snake case, so one row
        // covers both decoders. An empty row leaves the key out.
        nlohmann::json signIn = {{"idToken", "id"}, {"refreshToken", "refresh"}};
        nlohmann::json refresh = {{"id_token", "id"}};
        if (!expiresIn.isEmpty()) {
            signIn["expiresIn"] = nlohmann::json::parse(expiresIn.toStdString());
            refresh["expires_in"] = signIn["expiresIn"];
        }
        QCOMPARE(decodeSignInAnswer(signIn).lifetimeSeconds, lifetimeSeconds);
        QCOMPARE(decodeRefreshAnswer(refresh).lifetimeSeconds, lifetimeSeconds);
    }
};

QTEST_GUILESS_MAIN(AccountAnswersTest)
#include "account_answers_test.moc"
