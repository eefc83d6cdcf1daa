#pragma once

#include "sqlite_connection.h"
#include "structured_query.h"
#include "timestamp.h"
#include "typed_value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::content {

struct StoredDocument {
    std::string id;
    Json fields = Json::object(); // canonical typed values
    Microseconds createTime = 0;
    Microseconds updateTime = 0;
};

// The documents of all collections and the index of their field values, on a connection whose
// transaction the caller holds.
class DocumentTable {
public:
    explicit DocumentTable(SqliteConnection& connection)
        : m_connection(connection) {}

    std::optional<StoredDocument> find(const std::string& collection, const std::string& id) const;
    // At most `count` documents whose ids come after `afterId` (from the first when it is empty), by id in
    // byte order.
    std::vector<StoredDocument> page(const std::string& collection, const std::string& afterId,
                                     std::int64_t count) const;
    // Inserts or replaces the document and its index entries.
    void put(const std::string& collection, const StoredDocument& document);
    // False when there was no such document.
    bool remove(const std::string& collection, const std::string& id);
    // Runs the query through the field index, so its cost follows the matching documents rather than the
    // size of the collection.
    std::vector<StoredDocument> query(const StructuredQuery& query) const;
    // How many documents the query yields, at most `upTo`: read from the kept counts when the query has at
    // most one filter and no ordering by a field, else counted in the field index alone (unless the query
    // has neither filters nor orderings). No document is read.
    std::int64_t count(const StructuredQuery& query, std::optional<std::int64_t> upTo) const;
    // Every document of every collection, by collection and then id.
    void
    forEach(const std::function<void(const std::string& collection, StoredDocument document)>& visit) const;

private:
    // A query's tables and conditions ("T AS a CROSS JOIN … WHERE …"), its ORDER BY terms and their
    // parameters. `withDocuments` joins the documents table even when the index alone answers.
    struct QuerySql {
        std::string tables;
        std::string orderBy;
        std::vector<SqlValue> parameters;
        std::string driver;
    };
    QuerySql querySql(const StructuredQuery& query, bool withDocuments) const;
    // The count of the query's matches from the tables the store keeps them in, when they answer it.
    std::optional<std::int64_t> keptCount(const StructuredQuery& query) const;
    // Index of the filter that matches the fewest documents (counted up to a cap), to drive the query.
    std::size_t mostSelectiveFilter(const StructuredQuery& query) const;

    SqliteConnection& m_connection;
};

} // namespace quillmere::content
