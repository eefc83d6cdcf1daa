#include "backend/firestore_client.h"

#include "backend/account_client.h"
#include "backend/firestore_value.h"
#include "backend/http_exchange.h"
#include "backend/service_error.h"
#include "helpers/log_categories.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <stdexcept>

namespace quillmere {

using nlohmann::ordered_json;

namespace {

// The store's own status names, for answers whose body carries none.
QString statusForHttpCode(int httpStatus) {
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
    const bool timedOut = answer.networkError == QNetworkReply::OperationCanceledError ||
                          answer.networkError == QNetworkReply::TimeoutError;
    return StoreError(0, timedOut ? QStringLiteral("DEADLINE_EXCEEDED") : QStringLiteral("UNAVAILABLE"),
                      answer.networkErrorText);
}

// {"error": {"code": 404, "message": "...", "status": "NOT_FOUND"}}
StoreError refusal(const HttpAnswer& answer, const ordered_json& parsed) {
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
    return StoreError(200, QStringLiteral("UNKNOWN"),
                      QStringLiteral("Malformed answer of the content store: ") + what);
}

} // namespace

FirestoreClient::FirestoreClient(QNetworkAccessManager& network, ServiceEndpoints endpoints,
                                 AccountClient& account, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_endpoints(std::move(endpoints))
    , m_account(account) {}

QCoro::Task<std::vector<StoredDocument>> FirestoreClient::listDocuments(const QString& collection,
                                                                        int pageSize) {
    QUrl url = collectionUrl(collection);
    appendQueryItem(url, QStringLiteral("pageSize"), QString::number(pageSize));
    const ordered_json answer = co_await send("GET", url, nullptr);

    std::vector<StoredDocument> documents;
    const auto listed = answer.find("documents");
    if (listed == answer.end()) {
        co_return documents;
    }
    if (!listed->is_array()) {
        throw malformedAnswer(QStringLiteral("\"documents\" is not a list"));
    }
    documents.reserve(listed->size());
    for (const auto& document : *listed) {
        documents.push_back(storedDocumentFrom(document));
    }
    co_return documents;
}

QCoro::Task<std::vector<StoredDocument>> FirestoreClient::runQuery(const CollectionQuery& query) {
    ordered_json structuredQuery = ordered_json::object();
    structuredQuery["from"] = ordered_json::array({{{"collectionId", query.collection.toStdString()}}});

    ordered_json filters = ordered_json::array();
    for (const EqualityFilter& filter : query.filters) {
        filters.push_back(
            {{"fieldFilter",
              {{"field", {{"fieldPath", quotedFieldPathSegment(filter.fieldPath).toStdString()}}},
               {"op", "EQUAL"},
               {"value", {{"stringValue", filter.text.toStdString()}}}}}});
    }
    if (filters.size() == 1) {
        structuredQuery["where"] = filters.front();
    } else if (filters.size() > 1) {
        structuredQuery["where"] = {{"compositeFilter", {{"op", "AND"}, {"filters", std::move(filters)}}}};
    }
    if (query.orderBy) {
        structuredQuery["orderBy"] = ordered_json::array(
            {{{"field", {{"fieldPath", quotedFieldPathSegment(*query.orderBy).toStdString()}}},
              {"direction", "ASCENDING"}}});
    }

    QUrl url = m_endpoints.firestoreDocuments;
    url.setPath(url.path() + QStringLiteral(":runQuery"));
    const ordered_json body = {{"structuredQuery", std::move(structuredQuery)}};
    const ordered_json answer = co_await send("POST", url, body);

    if (!answer.is_array()) {
        throw malformedAnswer(QStringLiteral("a query answer is not a list"));
    }
    std::vector<StoredDocument> documents;
    documents.reserve(answer.size());
    for (const auto& element : answer) {
        // Elements without a document only report progress (readTime).
        if (element.is_object() && element.contains("document")) {
            documents.push_back(storedDocumentFrom(element["document"]));
        }
    }
    co_return documents;
}

QCoro::Task<StoredDocument> FirestoreClient::createDocument(const QString& collection,
                                                            const ordered_json& plainFields) {
    const ordered_json body = {{"fields", toTypedFields(plainFields)}};
    const ordered_json answer = co_await send("POST", collectionUrl(collection), body);
    co_return storedDocumentFrom(answer);
}

QCoro::Task<StoredDocument> FirestoreClient::updateDocument(const QString& collection, const QString& id,
                                                            const ordered_json& plainFields) {
    // Without a mask the store would replace the whole record, the opposite of what an update means here.
    if (!plainFields.is_object() || plainFields.empty()) {
        throw std::invalid_argument("an update needs a map with at least one field");
    }
    QUrl url = documentUrl(collection, id);
    for (const auto& [key, value] : plainFields.items()) {
        appendQueryItem(url, QStringLiteral("updateMask.fieldPaths"),
                        quotedFieldPathSegment(QString::fromStdString(key)));
    }
    const ordered_json body = {{"fields", toTypedFields(plainFields)}};
    const ordered_json answer = co_await send("PATCH", url, body);
    co_return storedDocumentFrom(answer);
}

QCoro::Task<void> FirestoreClient::deleteDocument(const QString& collection, const QString& id) {
    co_await send("DELETE", documentUrl(collection, id), nullptr);
}

QCoro::Task<ordered_json> FirestoreClient::send(const char* verb, const QUrl& url, const ordered_json& body) {
    const QByteArray payload = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    for (int attempt = 1;; ++attempt) {
        const QString token = co_await currentIdToken(attempt > 1);
        QNetworkRequest request(url);
        if (!payload.isEmpty()) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        }
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        qCDebug(logStore).noquote() << verb << url.path();
        const HttpAnswer answer = co_await exchange(m_network, request, verb, payload);

        if (answer.httpStatus == 401 && attempt == 1 && m_account.isSignedIn()) {
            qCInfo(logStore) << "ID token refused; refreshing it and retrying once";
            continue;
        }
        if (!answer.answered()) {
            throw networkFailure(answer);
        }
        const ordered_json parsed = answer.body.trimmed().isEmpty()
                                        ? ordered_json::object()
                                        : ordered_json::parse(answer.body, nullptr, false);
        if (answer.httpStatus < 200 || answer.httpStatus >= 300) {
            throw refusal(answer, parsed);
        }
        if (parsed.is_discarded()) {
            throw malformedAnswer(QStringLiteral("not JSON"));
        }
        co_return parsed;
    }
}

QCoro::Task<QString> FirestoreClient::currentIdToken(bool forceRefresh) {
    try {
        co_return co_await m_account.idToken(forceRefresh);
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
    url.setPath(url.path() + u'/' + collection);
    return url;
}

QUrl FirestoreClient::documentUrl(const QString& collection, const QString& id) const {
    QUrl url = m_endpoints.firestoreDocuments;
    url.setPath(url.path() + u'/' + collection + u'/' + id);
    return url;
}

StoredDocument FirestoreClient::storedDocumentFrom(const ordered_json& document) const {
    if (!document.is_object() || !document.contains("name") || !document["name"].is_string()) {
        throw malformedAnswer(QStringLiteral("a document without a name"));
    }
    StoredDocument stored;
    stored.name = QString::fromStdString(document["name"].get<std::string>());
    const auto slash = stored.name.lastIndexOf(u'/');
    stored.id = stored.name.mid(slash + 1);
    stored.collection = stored.name.section(u'/', -2, -2);
    const auto fields = document.find("fields");
    if (fields != document.end()) {
        if (!fields->is_object()) {
            throw malformedAnswer(QStringLiteral("\"fields\" of %1 is not a map").arg(stored.name));
        }
        stored.fields = *fields;
    }
    return stored;
}

} // namespace quillmere
