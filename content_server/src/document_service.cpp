/*
 * Implements the document operations on DocumentTable, each inside one ContentDatabase
 * transaction. get, list, query and counts run as reads; create, update and remove run as writes,
 * so an existence check and the write it guards see the same state. Missing, existing and
 * malformed cases become ContentError. list pages by id, using the base64url of the previous
 * page's last id as its token, capped by an atomic maximum page size that another thread may
 * change.
 */
#include "document_service.h"

#include "content_error.h"
#include "document_limits.h"
#include "resource_name.h"
#include "secrets.h"
#include "timestamp.h"
#include "update_mask.h"

#include <algorithm>
#include <stdexcept>

namespace quillmere::content {

namespace {

constexpr std::size_t generatedIdLength = 20;

} // namespace

DocumentService::DocumentService(ContentDatabase& database, std::string projectId)
    : m_database(database)
    , m_projectId(std::move(projectId)) {}

std::string DocumentService::nameOf(const std::string& collection, const std::string& id) const {
    return documentName(m_projectId, collection, id);
}

void DocumentService::setMaximumPageSize(std::int64_t size) {
    // Zero or negative would make every page empty.
    if (size < 1)
        throw std::invalid_argument("The maximum page size must be at least 1");
    m_maximumPageSize = size;
}

StoredDocument DocumentService::get(const std::string& collection, const std::string& id) {
    auto document =
        m_database.read([&](SqliteConnection& c) { return DocumentTable(c).find(collection, id); });
    if (!document)
        throw ContentError::notFound("Document \"" + nameOf(collection, id) + "\" not found.");
    return std::move(*document);
}

DocumentPage DocumentService::list(const std::string& collection, std::int64_t pageSize,
                                   const std::string& pageToken) {
    if (pageSize < 0)
        throw ContentError::invalidArgument("pageSize must not be negative");
    // With default 300 and maximum 10000, pageSize 0 gives 300 and pageSize 50000 gives 10000.
    const std::int64_t size = std::min(pageSize == 0 ? defaultPageSize : pageSize, m_maximumPageSize.load());
    std::string afterId;
    if (!pageToken.empty()) {
        const auto decoded = base64UrlDecode(pageToken);
        // Anything that does not decode to a valid id is refused rather than used as a starting
        // point.
        if (!decoded || !isValidResourceId(*decoded))
            throw ContentError::invalidArgument("Invalid page token");
        afterId = *decoded;
    }
    DocumentPage page;
    // One row more than the page is fetched to learn, without a second query, whether another page
    // follows. If it arrives it is dropped, and the token names the last kept id so the next page
    // starts after it.
    page.documents = m_database.read(
        [&](SqliteConnection& c) { return DocumentTable(c).page(collection, afterId, size + 1); });
    if (static_cast<std::int64_t>(page.documents.size()) > size) {
        page.documents.pop_back();
        page.nextPageToken = base64UrlEncode(page.documents.back().id);
    }
    return page;
}

StoredDocument DocumentService::create(const std::string& collection, const std::optional<std::string>& id,
                                       const Json& fields) {
    return m_database.write([&](SqliteConnection& c) {
        DocumentTable table(c);
        // A new document's createTime and updateTime are equal.
        StoredDocument document{id.value_or(""), fields, currentTimeMicros(), 0};
        document.updateTime = document.createTime;
        if (!id) {
            // Random ids are retried until unused in the collection. This happens inside the write
            // transaction, so the check and the put see the same state.
            do
                document.id = randomAlphanumeric(generatedIdLength);
            while (table.find(collection, document.id));
        } else if (table.find(collection, *id)) {
            throw ContentError::alreadyExists("Document already exists: " + nameOf(collection, *id));
        }
        // Checked once the id is settled, because the id's length counts toward the document's
        // size.
        requireWithinDocumentLimits(collection, document.id, document.fields);
        table.put(collection, document);
        return document;
    });
}

StoredDocument DocumentService::update(const std::string& collection, const std::string& id,
                                       const Json& fields, const std::optional<std::vector<FieldPath>>& mask,
                                       ExistsPrecondition exists) {
    return m_database.write([&](SqliteConnection& c) {
        DocumentTable table(c);
        const auto existing = table.find(collection, id);
        // An empty ExistsPrecondition compares unequal to both true and false, so with no
        // precondition neither check applies.
        if (exists == true && !existing)
            throw ContentError::notFound("No document to update: " + nameOf(collection, id));
        if (exists == false && existing)
            throw ContentError::alreadyExists("Document already exists: " + nameOf(collection, id));
        const Microseconds now = currentTimeMicros();
        // An existing document keeps its creation time; a document created here gets now for both
        // times.
        StoredDocument document{id, fields, existing ? existing->createTime : now, now};
        if (mask)
            document.fields = applyUpdateMask(existing ? existing->fields : Json::object(), fields, *mask);
        requireWithinDocumentLimits(collection, id, document.fields);
        table.put(collection, document);
        return document;
    });
}

void DocumentService::remove(const std::string& collection, const std::string& id,
                             ExistsPrecondition exists) {
    m_database.write([&](SqliteConnection& c) {
        DocumentTable table(c);
        // Only a mismatch between existence and the precondition throws: "must exist" gives not
        // found and "must not" gives already exists. The result of table.remove is ignored, so
        // deleting a missing document otherwise succeeds.
        if (exists.has_value() && table.find(collection, id).has_value() != *exists)
            throw *exists ? ContentError::notFound("No document to delete: " + nameOf(collection, id))
                          : ContentError::alreadyExists("Document already exists: " + nameOf(collection, id));
        table.remove(collection, id);
    });
}

std::vector<StoredDocument> DocumentService::runQuery(const StructuredQuery& query) {
    return m_database.read([&](SqliteConnection& c) { return DocumentTable(c).query(query); });
}

std::vector<std::int64_t> DocumentService::runCounts(const AggregationQuery& query) {
    // Every count of the query is taken in the same snapshot, so the counts agree with one
    // another.
    return m_database.read([&](SqliteConnection& c) {
        const DocumentTable table(c);
        std::vector<std::int64_t> counts;
        for (const auto& count : query.counts)
            counts.push_back(table.count(query.query, count.upTo));
        return counts;
    });
}

} // namespace quillmere::content
