#pragma once

#include "backend/http_exchange.h"
#include "backend/service_endpoints.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QNetworkAccessManager;

namespace quillmere {

class AccountClient;

// One stored record as the content store returned it.
struct StoredDocument {
    QString collection;
    // The part of `name` after the last "/".
    QString id;
    // Full resource name: projects/{p}/databases/(default)/documents/{collection}/{id}
    QString name;
    // The typed value encoding of the store: {"title": {"stringValue": "..."}, ...}
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
};

struct EqualityFilter {
    QString fieldPath;
    QString text;
};

// One page of a listing.
struct ListingPage {
    std::vector<StoredDocument> documents;
    // Empty on the last page.
    QString nextPageToken;
};

// The decoders below read the content store's answers and throw StoreError for a malformed one.

// The JSON of one answer: a refusal (HTTP status outside 2xx) or a transport failure throws StoreError with
// the store's status; so does a body that is not JSON or nests deeper than any answer can.
nlohmann::ordered_json decodeStoreAnswer(const HttpAnswer& answer);
// The record of one Document of an answer.
StoredDocument decodeStoredDocument(const nlohmann::ordered_json& document);
// A listing page answered for `requestedPageToken` (empty for the first page); a page that names the token it
// was asked for as the next one is malformed, since following it would never end.
ListingPage decodeListingPage(const nlohmann::ordered_json& answer, const QString& requestedPageToken);
// The records of a runQuery answer (a list of elements, those without "document" skipped).
std::vector<StoredDocument> decodeQueryAnswer(const nlohmann::ordered_json& answer);
// The count of a runAggregationQuery answer with one count aggregation aliased "count".
qint64 decodeCountAnswer(const nlohmann::ordered_json& answer);

// What an update requires of the stored record before it writes.
enum class UpdatePrecondition {
    // Writes whether or not the record exists (a missing record is created).
    None,
    // Writes only an existing record; a missing one answers NOT_FOUND and nothing is created.
    MustExist,
};

// Equality filters joined by AND and at most one ascending ordering.
struct CollectionQuery {
    QString collection;
    std::vector<EqualityFilter> filters;
    std::optional<QString> orderBy;
};

// The content store (Firestore REST v1). Every request carries the signed-in account's ID token when there
// is one; an UNAUTHENTICATED answer refreshes the token and retries the request once.
// All requests throw StoreError on failure, or SessionEndedError when the session can no longer be renewed.
class FirestoreClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(FirestoreClient)

public:
    FirestoreClient(QNetworkAccessManager& network, ServiceEndpoints endpoints, AccountClient& account,
                    QObject* parent = nullptr, ExchangeLimits limits = contentServiceLimits);

    // One page of a collection in id order; later pages are not requested.
    QCoro::Task<std::vector<StoredDocument>> listDocuments(const QString& collection, int pageSize);
    // The whole collection in id order, page after page until the store gives no further page token. The
    // store may answer fewer than `pageSize` records on a page that is not the last.
    QCoro::Task<std::vector<StoredDocument>> listAllDocuments(const QString& collection, int pageSize);
    // All matching records, in the store's order.
    QCoro::Task<std::vector<StoredDocument>> runQuery(const CollectionQuery& query);
    // `plainFields` is a JSON object of plain values (text, number, bool, null, list, map); the store picks
    // the id.
    QCoro::Task<StoredDocument> createDocument(const QString& collection,
                                               const nlohmann::ordered_json& plainFields);
    // Writes exactly the keys of `plainFields` (update mask = those keys). Without a precondition a missing
    // record is created.
    QCoro::Task<StoredDocument> updateDocument(const QString& collection, const QString& id,
                                               const nlohmann::ordered_json& plainFields,
                                               UpdatePrecondition precondition = UpdatePrecondition::None);
    // The number of matching records (a count aggregation: no record is read into the answer).
    QCoro::Task<qint64> countDocuments(const QString& collection, const std::vector<EqualityFilter>& filters);
    // Removing a missing record succeeds.
    QCoro::Task<void> deleteDocument(const QString& collection, const QString& id);

    // The network access the client uses; other requests of the app (link checks) share it.
    QNetworkAccessManager& network() const { return m_network; }

private:
    // Sends one request with the current ID token and returns the parsed JSON answer. Retries once with a
    // refreshed token after an UNAUTHENTICATED answer.
    QCoro::Task<nlohmann::ordered_json> send(const char* verb, const QUrl& url,
                                             const nlohmann::ordered_json& body);
    QCoro::Task<QString> currentIdToken(bool forceRefresh);
    QUrl collectionUrl(const QString& collection) const;
    QUrl documentUrl(const QString& collection, const QString& id) const;
    QCoro::Task<ListingPage> listPage(const QString& collection, int pageSize, const QString& pageToken);

    QNetworkAccessManager& m_network;
    ServiceEndpoints m_endpoints;
    AccountClient& m_account;
    ExchangeLimits m_limits;
};

} // namespace quillmere
