#pragma once

#include "content_database.h"
#include "document_table.h"
#include "field_path.h"
#include "structured_query.h"
#include "typed_value.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::content {

struct DocumentPage {
    std::vector<StoredDocument> documents;
    // Empty on the last page.
    std::optional<std::string> nextPageToken;
};

// A write's condition on the document's existence: true (must exist), false (must not), or none.
using ExistsPrecondition = std::optional<bool>;

// The content store's document operations over the database. Fields given to it are in canonical form;
// refusals are ContentError.
class DocumentService {
public:
    DocumentService(ContentDatabase& database, std::string projectId);

    StoredDocument get(const std::string& collection, const std::string& id);
    // `pageSize` 0 picks the default page size; `pageToken` is empty or a nextPageToken given before.
    DocumentPage list(const std::string& collection, std::int64_t pageSize, const std::string& pageToken);
    // Without an id the server picks a random 20-character one.
    StoredDocument create(const std::string& collection, const std::optional<std::string>& id,
                          const Json& fields);
    // Without a mask the fields replace the document's; with one, see applyUpdateMask. A missing document
    // is created unless the precondition says otherwise.
    StoredDocument update(const std::string& collection, const std::string& id, const Json& fields,
                          const std::optional<std::vector<FieldPath>>& mask, ExistsPrecondition exists);
    // Removing a missing document succeeds unless the precondition says otherwise.
    void remove(const std::string& collection, const std::string& id, ExistsPrecondition exists);
    std::vector<StoredDocument> runQuery(const StructuredQuery& query);
    // One result per count of the query, in its order, from one snapshot.
    std::vector<std::int64_t> runCounts(const AggregationQuery& query);

    // At most this many documents per listing page, however many are asked for; at least 1.
    void setMaximumPageSize(std::int64_t size);

    static constexpr std::int64_t defaultPageSize = 300;
    static constexpr std::int64_t defaultMaximumPageSize = 10000;

private:
    std::string nameOf(const std::string& collection, const std::string& id) const;

    ContentDatabase& m_database;
    std::string m_projectId;
    // Set from another thread than the workers that read it.
    std::atomic<std::int64_t> m_maximumPageSize{defaultMaximumPageSize};
};

} // namespace quillmere::content
