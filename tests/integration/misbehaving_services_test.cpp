#include "backend/account_client.h"
#include "backend/firestore_client.h"
#include "backend/http_exchange.h"
#include "backend/service_endpoints.h"
#include "backend/service_error.h"
#include "misbehaving_server.h"
#include "models/user_model.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QtTest>
#include <chrono>
#include <functional>
#include <optional>

using namespace quillmere;
using namespace quillmere::test;
using namespace std::chrono_literals;

namespace {

// What the app sends first in cloud mode: the sign-in, then the users query of the signed-in e-mail.
enum class Step { SignIn, UsersQuery };

// Runs `step` against `server` with the given limits and returns the error it failed with (empty when it
// succeeded).
QString failureOf(Step step, const MisbehavingServer& server, ExchangeLimits limits) {
    QNetworkAccessManager network;
    const ServiceEndpoints endpoints = ServiceEndpoints::singleOrigin(
        server.origin(), QStringLiteral("quillmere-test"), QStringLiteral("key"));
    AccountClient account(network, endpoints, nullptr, limits);
    FirestoreClient store(network, endpoints, account, nullptr, limits);
    try {
        if (step == Step::SignIn) {
            await(
                account.signInWithPassword(QStringLiteral("provider@example.org"), QStringLiteral("secret")));
        } else {
            await(getUserByEmail(store, QStringLiteral("provider@example.org")));
        }
    } catch (const StoreError& error) {
        return error.status();
    } catch (const AccountError& error) {
        return error.status();
    }
    return {};
}

} // namespace

class MisbehavingServicesTest final : public QObject {
    Q_OBJECT

private slots:
    void stepsOfTheApp_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("failureOnDeepNesting");
        QTest::addColumn<QString>("failureOnTrickle");
        QTest::newRow("sign-in") << Step::SignIn << QStringLiteral("INVALID_RESPONSE")
                                 << QStringLiteral("NETWORK_REQUEST_FAILED");
        QTest::newRow("users query") << Step::UsersQuery << QStringLiteral("UNKNOWN")
                                     << QStringLiteral("DEADLINE_EXCEEDED");
    }

    // 200,000 nested arrays would exhaust the stack of a recursive reader or of freeing the document.
    void deeplyNestedAnswersAreRefusedWithoutCrashing() {
        QFETCH(Step, step);
        QFETCH(QString, failureOnDeepNesting);
        const MisbehavingServer server(MisbehavingServer::Answer::DeepNesting);
        QCOMPARE(failureOf(step, server, contentServiceLimits), failureOnDeepNesting);
        QCOMPARE(server.requests(), 1);
    }
    void deeplyNestedAnswersAreRefusedWithoutCrashing_data() { stepsOfTheApp_data(); }

    // A byte every 100 ms keeps the connection from falling silent; the whole answer has a limit of its own.
    void aTricklingAnswerEndsAtTheOverallLimit() {
        QFETCH(Step, step);
        QFETCH(QString, failureOnTrickle);
        const MisbehavingServer server(MisbehavingServer::Answer::Trickle);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(failureOf(step, server, ExchangeLimits{10s, 1500ms}), failureOnTrickle);
        QVERIFY2(elapsed.elapsed() >= 1500, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
    }
    void aTricklingAnswerEndsAtTheOverallLimit_data() { stepsOfTheApp_data(); }

    void aListingWhosePageTokensComeRoundIsRefused() {
        const MisbehavingServer server(MisbehavingServer::Answer::CyclingPageTokens);
        QNetworkAccessManager network;
        const ServiceEndpoints endpoints = ServiceEndpoints::singleOrigin(
            server.origin(), QStringLiteral("quillmere-test"), QStringLiteral("key"));
        AccountClient account(network, endpoints);
        FirestoreClient store(network, endpoints, account);
        try {
            await(store.listAllDocuments(QStringLiteral("curriculum"), 10));
            QFAIL("a listing going round was taken");
        } catch (const StoreError& error) {
            QCOMPARE(error.status(), QStringLiteral("UNKNOWN"));
        }
        // No page, A, B: the answer to B leads back to A.
        QCOMPARE(server.requests(), 3);
    }

    // Whoever owns the network ends what is still running before the clients go; the coroutines awaiting
    // it finish there and then with a network failure, instead of waiting for ever on a destroyed reply.
    void cancellingUnfinishedRequestsEndsTheirCoroutinesAtOnce() {
        const MisbehavingServer server(MisbehavingServer::Answer::Trickle);
        QNetworkAccessManager network;
        AccountClient account(network, ServiceEndpoints::singleOrigin(server.origin(),
                                                                      QStringLiteral("quillmere-test"),
                                                                      QStringLiteral("key")));
        std::optional<QString> failure;
        const auto running = [](AccountClient& account,
                                std::optional<QString>& failure) -> QCoro::Task<void> {
            try {
                co_await account.signInWithPassword(QStringLiteral("provider@example.org"),
                                                    QStringLiteral("secret"));
                failure = QString();
            } catch (const AccountError& error) {
                failure = error.status();
            }
        }(account, failure);
        QTRY_COMPARE(server.requests(), 1);
        QVERIFY(!failure);

        cancelUnfinishedRequests(network);
        QCOMPARE(failure, std::optional<QString>(QStringLiteral("NETWORK_REQUEST_FAILED")));
    }
};

QTEST_GUILESS_MAIN(MisbehavingServicesTest)
#include "misbehaving_services_test.moc"
