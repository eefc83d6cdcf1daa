#pragma once

#include "backend/account_client.h"
#include "backend/firestore_client.h"

#include <QNetworkAccessManager>
#include <QString>
#include <quillmere/content_server.h>

#include <memory>

namespace quillmere::test {

// An in-memory local content server on loopback with one provider account, and app-side clients pointed
// at it. Start it in init() and drop it in cleanup() so every test function gets a fresh store.
class LocalContentFixture {
public:
    static constexpr const char* providerEmail = "provider@example.org";
    static constexpr const char* providerName = "Test Provider";
    static constexpr const char* providerPassword = "correct horse battery";

    LocalContentFixture();
    ~LocalContentFixture();

    content::ContentServer& server() { return *m_server; }
    QNetworkAccessManager& network() { return m_network; }
    AccountClient& account() { return *m_account; }
    FirestoreClient& store() { return *m_store; }
    ServiceEndpoints endpoints() const;
    QString providerId() const { return m_providerId; }

    // Signs the fixture's account client in as the provider (content requests need a signed-in account).
    void signIn();

private:
    std::unique_ptr<content::ContentServer> m_server;
    QNetworkAccessManager m_network;
    std::unique_ptr<AccountClient> m_account;
    std::unique_ptr<FirestoreClient> m_store;
    QString m_providerId;
};

// Runs a task to completion on the test's event loop (tests only; app code never blocks).
template <typename T>
T await(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<void>&& task) {
    QCoro::waitFor(std::move(task));
}

} // namespace quillmere::test
