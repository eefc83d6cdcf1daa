/*
 * Runs an in-memory content server with one registered provider and points an account client and a
 * store client at its single origin over one shared network manager. Teardown cancels outstanding
 * requests first, then destroys the clients before stopping the server.
 */
#include "test_support.h"

#include "backend/http_exchange.h"

#include <QUrl>
#include <QtTest>
#include <utility>

namespace quillmere::test {

LocalContentFixture::LocalContentFixture(content::ServerSettings settings)
    : m_server(std::make_unique<content::ContentServer>(":memory:", std::move(settings))) {
    m_server->start();
    m_providerId =
        QString::fromStdString(m_server->addProvider(providerEmail, providerName, providerPassword));
    const auto endpoints = this->endpoints();
    m_account = std::make_unique<AccountClient>(m_network, endpoints);
    m_store = std::make_unique<FirestoreClient>(m_network, endpoints, *m_account);
}

LocalContentFixture::~LocalContentFixture() {
    cancelUnfinishedRequests(m_network);
    // The store was built holding a reference to the account, so it must go first.
    m_store.reset();
    m_account.reset();
    m_server->stop();
}

ServiceEndpoints LocalContentFixture::endpoints() const {
    return ServiceEndpoints::singleOrigin(QUrl(QString::fromStdString(m_server->origin())),
                                          QStringLiteral("quillmere-local"), QStringLiteral("local-api-key"));
}

void LocalContentFixture::signIn() {
    await(m_account->signInWithPassword(QString::fromLatin1(providerEmail),
                                        QString::fromLatin1(providerPassword)));
    // On failure QVERIFY returns from signIn only, so callers should check the test status.
    QVERIFY(m_account->isSignedIn());
}

} // namespace quillmere::test
