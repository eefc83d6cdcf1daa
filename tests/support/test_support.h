#pragma once

#include "backend/account_client.h"
#include "backend/firestore_client.h"

#include <QNetworkAccessManager>
#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <quillmere/content_server.h>

namespace quillmere::test {

// An in-memory local content server on loopback with one provider account, and app-side clients pointed
// at it. Start it in init() and drop it in cleanup() so every test function gets a fresh store.
class LocalContentFixture {
public:
    static constexpr const char* providerEmail = "provider@example.org";
    static constexpr const char* providerName = "Test Provider";
    static constexpr const char* providerPassword = "correct horse battery";

    explicit LocalContentFixture(content::ServerSettings settings = {});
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

// Runs a task to completion on the test's event loop (tests only; app code never blocks). A failure of the
// task is rethrown here (QCoro::waitFor alone would wait for ever on a task that throws).
template <typename T>
T await(QCoro::Task<T>&& task) {
    std::optional<T> result;
    std::exception_ptr failure;
    QCoro::waitFor(
        [](QCoro::Task<T> running, std::optional<T>& value, std::exception_ptr& error) -> QCoro::Task<void> {
            try {
                value.emplace(co_await std::move(running));
            } catch (...) {
                error = std::current_exception();
            }
        }(std::move(task), result, failure));
    if (failure) {
        std::rethrow_exception(failure);
    }
    return std::move(*result);
}
inline void await(QCoro::Task<void>&& task) {
    std::exception_ptr failure;
    QCoro::waitFor([](QCoro::Task<void> running, std::exception_ptr& error) -> QCoro::Task<void> {
        try {
            co_await std::move(running);
        } catch (...) {
            error = std::current_exception();
        }
    }(std::move(task), failure));
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace quillmere::test
