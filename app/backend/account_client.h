#pragma once

#include "backend/http_exchange.h"
#include "backend/service_endpoints.h"
#include "backend/service_error.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace quillmere {

// What a sign-in or a token refresh answers; texts the answer lacks are empty.
struct AccountTokens {
    // Sign-in answers only.
    QString localId;
    QString email;
    QString idToken;
    // Empty in a refresh answer that keeps the refresh token.
    QString refreshToken;
    qint64 lifetimeSeconds = 0;
};

// The decoders below read the account service's answers and throw AccountError for refusals and malformed
// answers.

// The error of a refused request (HTTP status outside 2xx):
// {"error": {"code": 400, "message": "WEAK_PASSWORD : Password should be at least 6 characters"}}
AccountError decodeAccountRefusal(int httpStatus, const QByteArray& body);
// The JSON map of an accepted request (HTTP status within 2xx).
nlohmann::json decodeAccountAnswer(int httpStatus, const QByteArray& body);
// A signInWithPassword answer, which must hold an ID token and a refresh token.
AccountTokens decodeSignInAnswer(const nlohmann::json& answer);
// A secure token answer, which must hold an ID token.
AccountTokens decodeRefreshAnswer(const nlohmann::json& answer);

// E-mail/password accounts of the account service (Identity Toolkit REST + secure token REST).
// Tokens live in memory only; a signed-in state never survives the process.
class AccountClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(AccountClient)

public:
    AccountClient(QNetworkAccessManager& network, ServiceEndpoints endpoints, QObject* parent = nullptr,
                  ExchangeLimits limits = accountServiceLimits);

    // Throws AccountError (wrong credentials, unknown account, network failure, ...).
    QCoro::Task<void> signInWithPassword(const QString& email, const QString& password);
    // Forgets the tokens. Cannot fail.
    void signOut();
    // Completes when the service accepted the request; throws AccountError otherwise.
    QCoro::Task<void> sendPasswordResetEmail(const QString& email);

    // True while a refresh token is held.
    bool isSignedIn() const;
    QString signedInLocalId() const;
    QString signedInEmail() const;

    // The current ID token, refreshed first when it expires within a minute or when forceRefresh is set.
    // Empty when signed out. Throws AccountError when the refresh fails, SessionEndedError (after signing
    // out and emitting sessionEnded) when the token service refuses the refresh token itself.
    QCoro::Task<QString> idToken(bool forceRefresh = false);

    const ServiceEndpoints& endpoints() const { return m_endpoints; }

signals:
    // The session can no longer be renewed; the account is signed out and needs a new sign-in.
    void sessionEnded();

private:
    struct Session {
        QString localId;
        QString email;
        QString idToken;
        QString refreshToken;
        QDateTime idTokenExpiry;
    };

    // Joins the refresh in flight or starts one: concurrent callers share a single request.
    QCoro::Task<void> refresh();
    QCoro::Task<void> requestFreshIdToken();
    // Sends the request and returns the JSON answer; throws AccountError for refusals and network failures.
    QCoro::Task<nlohmann::json> post(QUrl url, QByteArray contentType, QByteArray body);
    QUrl identityToolkitMethod(const QString& method) const;

    QNetworkAccessManager& m_network;
    ServiceEndpoints m_endpoints;
    ExchangeLimits m_limits;
    std::optional<Session> m_session;
    std::shared_ptr<QCoro::Task<void>> m_refreshInFlight;
};

} // namespace quillmere
