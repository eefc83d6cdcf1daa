/*
 * Talks to the content store's REST interface to list, query, count, create, update and delete a
 * collection's documents. Each request goes through send with the signed-in account's ID token.
 * send retries once with a forced token refresh when the store answers 401 while signed in, and
 * hands the answer to decodeStoreAnswer, which throws StoreError for network failures, refusals
 * and unparsable bodies. The other decoders turn parsed JSON into StoredDocument, ListingPage,
 * document lists and counts, and throw a malformed-answer StoreError on any unexpected shape.
 * Account token failures are recast as StoreError, except SessionEndedError, which passes through
 * unchanged.
 */
#include "backend/firestore_client.h"

#include "backend/account_client.h"
#include "backend/answer_json.h"
#include "backend/firestore_value.h"
#include "backend/http_exchange.h"
#include "backend/service_error.h"
#include "helpers/log_categories.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSet>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

namespace quillmere {

using nlohmann::ordered_json;

namespace {

// The store's own status names, for answers whose body carries none.
QString statusForHttpCode(int httpStatus) {
    // These are only defaults: refusal replaces them with the body's own status when there is one.
    // A code not listed here, such as 502, becomes "UNKNOWN".
    switch (httpStatus) {
    case 400:
        return QStringLiteral("INVALID_ARGUMENT");
    case 401:
        return QStringLiteral("UNAUTHENTICATED");
    case 403:
        return QStringLiteral("PERMISSION_DENIED");
    case 404:
        return QStringLiteral("NOT_FOUND");
    case 409:
        return QStringLiteral("ALREADY_EXISTS");
    case 429:
        return QStringLiteral("RESOURCE_EXHAUSTED");
    case 500:
        return QStringLiteral("INTERNAL");
    case 503:
        return QStringLiteral("UNAVAILABLE");
    case 504:
        return QStringLiteral("DEADLINE_EXCEEDED");
    default:
        return QStringLiteral("UNKNOWN");
    }
}

StoreError networkFailure(const HttpAnswer& answer) {
    // A cancelled reply is grouped with a timeout as DEADLINE_EXCEEDED, and every other network
    // error becomes UNAVAILABLE. The HTTP status is 0 because no answer arrived.
    const bool timedOut = answer.networkError == QNetworkReply::OperationCanceledError ||
                          answer.networkError == QNetworkReply::TimeoutError;
    return StoreError(0, timedOut ? QStringLiteral("DEADLINE_EXCEEDED") : QStringLiteral("UNAVAILABLE"),
                      answer.networkErrorText);
}

// {"error": {"code": 404, "message": "...", "status": "NOT_FOUND"}}
StoreError refusal(const HttpAnswer& answer, const ordered_json& parsed) {
    // Each part the body lacks keeps its default from the HTTP code. Example: a 404 with an empty
    // body gives NOT_FOUND and "The content store answered HTTP 404".
    QString status = statusForHttpCode(answer.httpStatus);
    QString message = QStringLiteral("The content store answered HTTP %1").arg(answer.httpStatus);
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
        const ordered_json& error = parsed["error"];
        if (error.contains("status") && error["status"].is_string()) {
            status = QString::fromStdString(error["status"].get<std::string>());
        }
        if (error.contains("message") && error["message"].is_string()) {
            message = QString::fromStdString(error["message"].get<std::string>());
        }
    }
    return StoreError(answer.httpStatus, status, message);
}

StoreError malformedAnswer(const QString& what) {
    // The status 200 matches the callers: these errors are raised only after a 2xx answer whose
    // content could not be used.
    return StoreError(200, QStringLiteral("UNKNOWN"),
                      QStringLiteral("Malformed answer of the content store: ") + what);
}

// {"from": [{"collectionId": C}], "where": W}: one equality filter, or several joined by AND.
ordered_json filteredCollection(const QString& collection, const std::vector<EqualityFilter>& equalities) {
    ordered_json structuredQuery = ordered_json::object();
    // Example: collection "notes" with filters on two fields gives from [{"collectionId":"notes"}]
    // and an AND of two fieldFilters. With no filters, "where" is left out and the query covers
    // the whole collection.
    structuredQuery["from"] = ordered_json::array({{{"collectionId", collection.toStdString()}}});

    ordered_json filters = ordered_json::array();
    for (const EqualityFilter& filter : equalities) {
        filters.push_back(
            {{"fieldFilter",
              {{"field", {{"fieldPath", quotedFieldPathSegment(filter.fieldPath).toStdString()}}},
               {"op", "EQUAL"},
               {"value", {{"stringValue", filter.text.toStdString()}}}}}});
    }
    // A single filter is placed directly instead of being wrapped in an AND of one.
    if (filters.size() == 1) {
        structuredQuery["where"] = filters.front();
    } else if (filters.size() > 1) {
        structuredQuery["where"] = {{"compositeFilter", {{"op", "AND"}, {"filters", std::move(filters)}}}};
    }
    return structuredQuery;
}

// The integer of a count answer: [{"result": {"aggregateFields": {"count": {"integerValue": "42"}}}, ...}].
std::optional<qint64> countFrom(const ordered_json& element) {
    // Each missing or mistyped level gives nullopt, so decodeCountAnswer skips elements without a
    // result instead of failing on them.
    if (!element.is_object())
        return std::nullopt;
    const auto result = element.find("result");
    if (result == element.end() || !result->is_object())
        return std::nullopt;
    const auto fields = result->find("aggregateFields");
    if (fields == result->end() || !fields->is_object())
        return std::nullopt;
    const auto count = fields->find("count");
    if (count == fields->end() || !count->is_object())
        return std::nullopt;
    const auto value = count->find("integerValue");
    if (value == count->end())
        return std::nullopt;
    // A count is never negative, whether sent as a number or as a decimal text.
    if (value->is_number_unsigned()) {
        const quint64 number = value->get<quint64>();
        // An unsigned value above the qint64 maximum cannot be returned as a count and is treated
        // as no count.
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value->is_number_integer()) {
        const qint64 number = value->get<qint64>();
        if (number < 0)
            return std::nullopt;
        return number;
    }
    if (!value->is_string())
        return std::nullopt;
    bool ok = false;
    // Example: "42" gives 42, while "-1" and "4.2" fail this test and give nullopt.
    const qint64 number = QString::fromStdString(value->get<std::string>()).toLongLong(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    return number;
}

} // namespace

ordered_json decodeStoreAnswer(const HttpAnswer& answer) {
    if (!answer.answered()) {
        throw networkFailure(answer);
    }
    // A blank body counts as an empty map. A success with no content is then not malformed, and a
    // refusal with no content still gets refusal's defaults.
    const ordered_json parsed =
        answer.body.trimmed().isEmpty() ? ordered_json::object() : parseAnswerJson<ordered_json>(answer.body);
    // The status is checked before the parse result, so a refusal with a non-JSON body is reported
    // under its HTTP code rather than as a malformed answer.
    if (answer.httpStatus < 200 || answer.httpStatus >= 300) {
        throw refusal(answer, parsed);
    }
    if (parsed.is_discarded()) {
        throw malformedAnswer(QStringLiteral("not JSON, or nested deeper than any answer can be"));
    }
    return parsed;
}

StoredDocument decodeStoredDocument(const ordered_json& document) {
    if (!document.is_object() || !document.contains("name") || !document["name"].is_string()) {
        throw malformedAnswer(QStringLiteral("a document without a name"));
    }
    StoredDocument stored;
    stored.name = QString::fromStdString(document["name"].get<std::string>());
    // Example: a name ending in "/documents/notes/abc" gives the id "abc" and the collection
    // "notes". Without any "/", lastIndexOf returns -1 and the id is the whole name.
    const auto slash = stored.name.lastIndexOf(u'/');
    stored.id = stored.name.mid(slash + 1);
    stored.collection = stored.name.section(u'/', -2, -2);
    const auto fields = document.find("fields");
    // A document without a "fields" key leaves stored.fields at its default instead of failing.
    if (fields != document.end()) {
        if (!fields->is_object()) {
            throw malformedAnswer(QStringLiteral("\"fields\" of %1 is not a map").arg(stored.name));
        }
        // The map is kept in the store's typed form as it was sent; nothing converts it back to
        // plain values here.
        stored.fields = *fields;
    }
    return stored;
}

ListingPage decodeListingPage(const ordered_json& answer, const QString& requestedPageToken) {
    if (!answer.is_object()) {
        throw malformedAnswer(QStringLiteral("a listing is not a map"));
    }
    ListingPage page;
    const auto token = answer.find("nextPageToken");
    if (token != answer.end()) {
        if (!token->is_string()) {
            throw malformedAnswer(QStringLiteral("\"nextPageToken\" is not a text"));
        }
        page.nextPageToken = QString::fromStdString(token->get<std::string>());
        // A next token equal to the one just requested would make a caller fetch the same page
        // again and again.
        if (page.nextPageToken == requestedPageToken) {
            throw malformedAnswer(QStringLiteral("the listing repeats its page token"));
        }
    }
    const auto listed = answer.find("documents");
    // A missing "documents" key gives a page with no documents, possibly still carrying a next
    // token.
    if (listed == answer.end()) {
        return page;
    }
    if (!listed->is_array()) {
        throw malformedAnswer(QStringLiteral("\"documents\" is not a list"));
    }
    page.documents.reserve(listed->size());
    for (const auto& document : *listed) {
        // One undecodable document fails the whole page, because decodeStoredDocument throws.
        page.documents.push_back(decodeStoredDocument(document));
    }
    return page;
}

std::vector<StoredDocument> decodeQueryAnswer(const ordered_json& answer) {
    if (!answer.is_array()) {
        throw malformedAnswer(QStringLiteral("a query answer is not a list"));
    }
    std::vector<StoredDocument> documents;
    documents.reserve(answer.size());
    for (const auto& element : answer) {
        // Elements without a document only report progress (readTime).
        if (!element.is_object())
            continue;
        const auto document = element.find("document");
        if (document != element.end()) {
            documents.push_back(decodeStoredDocument(*document));
        }
    }
    return documents;
}

qint64 decodeCountAnswer(const ordered_json& answer) {
    if (!answer.is_array()) {
        throw malformedAnswer(QStringLiteral("a count answer is not a list"));
    }
    for (const auto& element : answer) {
        // The first element holding a readable count wins, and later elements are not read.
        if (const std::optional<qint64> count = countFrom(element)) {
            return *count;
        }
    }
    throw malformedAnswer(QStringLiteral("a count answer without a count"));
}

FirestoreClient::FirestoreClient(QNetworkAccessManager& network, ServiceEndpoints endpoints,
                                 AccountClient& account, QObject* parent, ExchangeLimits limits)
    : QObject(parent)
    , m_network(network)
    , m_endpoints(std::move(endpoints))
    , m_account(account)
    , m_limits(limits) {}

QCoro::Task<std::vector<StoredDocument>> FirestoreClient::listDocuments(const QString& collection,
                                                                        int pageSize) {
    // Only the first page is fetched, so at most pageSize documents come back even if the listing
    // gave a next token.
    ListingPage page = co_await listPage(collection, pageSize, QString());
    co_return std::move(page.documents);
}

QCoro::Task<std::vector<StoredDocument>> FirestoreClient::listAllDocuments(const QString& collection,
                                                                           int pageSize) {
    std::vector<StoredDocument> documents;
    QString pageToken;
    // A listing whose tokens come round again (A, B, A, ...) would be listed for ever.
    QSet<QString> tokensSeen;
    do {
        ListingPage page = co_await listPage(collection, pageSize, pageToken);
        documents.insert(documents.end(), std::make_move_iterator(page.documents.begin()),
                         std::make_move_iterator(page.documents.end()));
        pageToken = std::move(page.nextPageToken);
        // The throw also discards every document gathered so far, so the caller never receives a
        // partial listing.
        if (!pageToken.isEmpty() && tokensSeen.contains(pageToken))
            throw malformedAnswer(QStringLiteral("the listing comes back to a page token it gave before"));
        tokensSeen.insert(pageToken);
    } while (!pageToken.isEmpty());
    co_return documents;
}

QCoro::Task<ListingPage> FirestoreClient::listPage(const QString& collection, int pageSize,
                                                   const QString& pageToken) {
    QUrl url = collectionUrl(collection);
    appendQueryItem(url, QStringLiteral("pageSize"), QString::number(pageSize));
    if (!pageToken.isEmpty()) {
        appendQueryItem(url, QStringLiteral("pageToken"), pageToken);
    }
    // The requested token is passed on so that decodeListingPage can reject an answer that repeats
    // it straight away.
    co_return decodeListingPage(co_await send("GET", url, nullptr), pageToken);
}

QCoro::Task<std::vector<StoredDocument>> FirestoreClient::runQuery(const CollectionQuery& query) {
    ordered_json structuredQuery = filteredCollection(query.collection, query.filters);
    // The results are ordered ascending on a single field, and only when orderBy is set.
    if (query.orderBy) {
        structuredQuery["orderBy"] = ordered_json::array(
            {{{"field", {{"fieldPath", quotedFieldPathSegment(*query.orderBy).toStdString()}}},
              {"direction", "ASCENDING"}}});
    }

    QUrl url = m_endpoints.firestoreDocuments;
    // Example: a documents path ending in "/documents" becomes one ending in
    // "/documents:runQuery".
    url.setPath(url.path() + QStringLiteral(":runQuery"));
    const ordered_json body = {{"structuredQuery", std::move(structuredQuery)}};
    const ordered_json answer = co_await send("POST", url, body);

    co_return decodeQueryAnswer(answer);
}

QCoro::Task<StoredDocument> FirestoreClient::createDocument(const QString& collection,
                                                            const ordered_json& plainFields) {
    // No id goes into the URL, so the new document's id comes back in the name of the answer.
    const ordered_json body = {{"fields", toTypedFields(plainFields)}};
    const ordered_json answer = co_await send("POST", collectionUrl(collection), body);
    co_return decodeStoredDocument(answer);
}

QCoro::Task<StoredDocument> FirestoreClient::updateDocument(const QString& collection, const QString& id,
                                                            const ordered_json& plainFields,
                                                            UpdatePrecondition precondition) {
    // Without a mask the store would replace the whole record, the opposite of what an update means here.
    if (!plainFields.is_object() || plainFields.empty()) {
        throw std::invalid_argument("an update needs a map with at least one field");
    }
    QUrl url = documentUrl(collection, id);
    // Every key of the map becomes one mask entry. Example: a map with "title" and "done" sends
    // two updateMask.fieldPaths items, and only those fields are written.
    for (const auto& [key, value] : plainFields.items()) {
        appendQueryItem(url, QStringLiteral("updateMask.fieldPaths"),
                        quotedFieldPathSegment(QString::fromStdString(key)));
    }
    // This precondition makes the store refuse the update when the record does not exist, instead
    // of creating it.
    if (precondition == UpdatePrecondition::MustExist) {
        appendQueryItem(url, QStringLiteral("currentDocument.exists"), QStringLiteral("true"));
    }
    const ordered_json body = {{"fields", toTypedFields(plainFields)}};
    const ordered_json answer = co_await send("PATCH", url, body);
    co_return decodeStoredDocument(answer);
}

QCoro::Task<qint64> FirestoreClient::countDocuments(const QString& collection,
                                                    const std::vector<EqualityFilter>& filters) {
    // The alias "count" is the key that countFrom looks for under aggregateFields in the answer.
    ordered_json aggregation = {
        {"structuredQuery", filteredCollection(collection, filters)},
        {"aggregations", ordered_json::array({{{"alias", "count"}, {"count", ordered_json::object()}}})}};
    QUrl url = m_endpoints.firestoreDocuments;
    url.setPath(url.path() + QStringLiteral(":runAggregationQuery"));
    const ordered_json body = {{"structuredAggregationQuery", std::move(aggregation)}};
    co_return decodeCountAnswer(co_await send("POST", url, body));
}

QCoro::Task<void> FirestoreClient::deleteDocument(const QString& collection, const QString& id) {
    // The answer is decoded only so that refusals and failures throw; a successful body is
    // discarded.
    co_await send("DELETE", documentUrl(collection, id), nullptr);
}

QCoro::Task<ordered_json> FirestoreClient::send(const char* verb, const QUrl& url, const ordered_json& body) {
    // A null body means no payload, so GET and DELETE go out without content and without a content
    // type.
    const QByteArray payload = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    for (int attempt = 1;; ++attempt) {
        // The first attempt uses the current token, which idToken refreshes only near expiry. The
        // second attempt forces a refresh after the store refused the token.
        const QString token = co_await currentIdToken(attempt > 1);
        QNetworkRequest request(url);
        if (!payload.isEmpty()) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        }
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        qCDebug(logStore).noquote() << verb << url.path();
        const HttpAnswer answer = co_await exchange(m_network, request, verb, payload, m_limits);

        // Only the first 401 is retried, and only while signed in. A second 401, or one while
        // signed out, is decoded and thrown with the body's status or UNAUTHENTICATED.
        if (answer.httpStatus == 401 && attempt == 1 && m_account.isSignedIn()) {
            qCInfo(logStore) << "ID token refused; refreshing it and retrying once";
            continue;
        }
        co_return decodeStoreAnswer(answer);
    }
}

QCoro::Task<QString> FirestoreClient::currentIdToken(bool forceRefresh) {
    try {
        co_return co_await m_account.idToken(forceRefresh);
    } catch (const SessionEndedError&) {
        // Kept as it is: callers tell an ended session from a store failure by its type.
        throw;
    } catch (const AccountError& error) {
        // A refused refresh leaves the request without valid credentials.
        throw StoreError(error.httpStatus(),
                         error.httpStatus() == 0 ? QStringLiteral("UNAVAILABLE")
                                                 : QStringLiteral("UNAUTHENTICATED"),
                         QStringLiteral("The ID token could not be refreshed: ") + error.status());
    }
}

QUrl FirestoreClient::collectionUrl(const QString& collection) const {
    QUrl url = m_endpoints.firestoreDocuments;
    // Example: a documents path ending in "/documents" and the collection "notes" give a path
    // ending in "/documents/notes"; documentUrl adds "/" and the id in the same way.
    url.setPath(url.path() + u'/' + collection);
    return url;
}

QUrl FirestoreClient::documentUrl(const QString& collection, const QString& id) const {
    QUrl url = m_endpoints.firestoreDocuments;
    url.setPath(url.path() + u'/' + collection + u'/' + id);
    return url;
}

} // namespace quillmere
