#pragma once

#include "backend/service_endpoints.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

namespace quillmere {

// E-mail/password accounts of the account service (Identity Toolkit REST + secure token REST).
// Tokens live in memory only; a signed-in state never survives the process.
class AccountClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(AccountClient)

public:
    AccountClient(QNetworkAccessManager& network, ServiceEndpoints endpoints, QObject* parent = nullptr);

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
    // Empty when signed out. Throws AccountError when the refresh is refused.
    QCoro::Task<QString> idToken(bool forceRefresh = false);

    const ServiceEndpoints& endpoints() const { return m_endpoints; }

private:
    struct Session {
        QString localId;
        QString email;
        QString idToken;
        QString refreshToken;
        QDateTime idTokenExpiry;
    };

    QCoro::Task<void> refresh();

    QNetworkAccessManager& m_network;
    ServiceEndpoints m_endpoints;
    std::optional<Session> m_session;
};

} // namespace quillmere
