/*
 * Stores documents as JSON text in a documents table keyed by collection and id. A field_index
 * table holds (path, kind, value) rows for each document, and queries use it. put and remove keep
 * both tables in step. Reads parse the stored JSON back and report unparsable text as
 * SQLITE_CORRUPT. Queries become SQL joins with one field_index alias per filter and per field
 * ordering, driven by the most selective filter. Counts first try kept counters in
 * collection_counts and value_counts, and otherwise count the joins, stopping at a limit if one is
 * given.
 */
#include "document_table.h"

#include "field_index.h"
#include "json_text.h"

#include <algorithm>
#include <variant>

namespace quillmere::content {

namespace {

// Columns id, fields, create_time, update_time starting at `first`.
StoredDocument readDocument(const SqliteStatement& row, int first) {
    // The id is read first so the error can name the document even when its fields text cannot be
    // parsed.
    std::string id = row.textColumn(first);
    try {
        return {id, parseJsonText(row.textColumn(first + 1)), row.integerColumn(first + 2),
                row.integerColumn(first + 3)};
    } catch (const JsonTextError& error) {
        throw SqliteError("the stored document " + id + " is damaged: " + error.what(), SQLITE_CORRUPT);
    }
}

// Beyond this many matches a filter counts as unselective; counting further would cost what it saves.
constexpr std::int64_t selectivityCap = 1000;

} // namespace

std::optional<StoredDocument> DocumentTable::find(const std::string& collection,
                                                  const std::string& id) const {
    auto& statement = m_connection.cached(
        "SELECT id, fields, create_time, update_time FROM documents WHERE collection = ? AND id = ?");
    statement.bindAll({collection, id});
    // No row means no document, which is an empty result rather than an error.
    if (!statement.step())
        return std::nullopt;
    return readDocument(statement, 0);
}

std::vector<StoredDocument> DocumentTable::page(const std::string& collection, const std::string& afterId,
                                                std::int64_t count) const {
    auto& statement = m_connection.cached("SELECT id, fields, create_time, update_time FROM documents "
                                          "WHERE collection = ? AND id > ? ORDER BY id LIMIT ?");
    // Ids compare as text, so an empty afterId starts at the first id. list passes the page size
    // plus one as count.
    statement.bindAll({collection, afterId, count});
    std::vector<StoredDocument> documents;
    while (statement.step())
        documents.push_back(readDocument(statement, 0));
    return documents;
}

void DocumentTable::put(const std::string& collection, const StoredDocument& document) {
    m_connection
        // An upsert rather than a replace: replacing deletes the row without running the delete trigger,
        // and the document would be counted twice.
        .cached("INSERT INTO documents (collection, id, fields, create_time, update_time) "
                "VALUES (?, ?, ?, ?, ?) ON CONFLICT (collection, id) DO UPDATE SET fields = excluded.fields, "
                "create_time = excluded.create_time, update_time = excluded.update_time")
        .bindAll({collection, document.id, document.fields.dump(), document.createTime, document.updateTime})
        .run();
    // Old index rows are deleted and rebuilt from the new fields, so paths removed from the
    // document stop matching.
    m_connection.cached("DELETE FROM field_index WHERE collection = ? AND id = ?")
        .bindAll({collection, document.id})
        .run();
    auto& insert = m_connection.cached(
        "INSERT INTO field_index (collection, id, path, kind, value) VALUES (?, ?, ?, ?, ?)");
    for (const auto& entry : indexEntriesOf(document.fields)) {
        // The one cached insert runs once per entry, so it is reset before each rebinding.
        insert.reset();
        insert.bindAll({collection, document.id, entry.path, static_cast<std::int64_t>(entry.key.rank),
                        entry.key.value});
        insert.run();
    }
}

bool DocumentTable::remove(const std::string& collection, const std::string& id) {
    m_connection.cached("DELETE FROM documents WHERE collection = ? AND id = ?")
        .bindAll({collection, id})
        .run();
    // Read straight after the documents delete, before the index delete changes the count of
    // changed rows.
    const bool removed = m_connection.changes() > 0;
    m_connection.cached("DELETE FROM field_index WHERE collection = ? AND id = ?")
        .bindAll({collection, id})
        .run();
    return removed;
}

// Counts each filter's matches up to selectivityCap and returns the index of the fewest, keeping
// the earlier filter on ties. Counts 1000, 40, 40 give 1. With a single filter or none the loop
// does not run and 0 is returned.
std::size_t DocumentTable::mostSelectiveFilter(const StructuredQuery& query) const {
    std::size_t best = 0;
    std::int64_t fewest = selectivityCap + 1;
    for (std::size_t i = 0; i < query.filters.size() && query.filters.size() > 1; ++i) {
        const auto& filter = query.filters[i];
        auto& count =
            m_connection.cached("SELECT count(*) FROM (SELECT 1 FROM field_index WHERE collection = ? "
                                "AND path = ? AND kind = ? AND value = ? LIMIT ?)");
        count.bindAll({query.collection, filter.path, static_cast<std::int64_t>(filter.key.rank),
                       filter.key.value, selectivityCap});
        // count(*) always yields one row.
        count.step();
        if (count.integerColumn(0) < fewest) {
            fewest = count.integerColumn(0);
            best = i;
        }
    }
    return best;
}

DocumentTable::QuerySql DocumentTable::querySql(const StructuredQuery& query, bool withDocuments) const {
    // The join order is fixed with CROSS JOIN: the first table (the most selective filter, else the first
    // ordering, else the documents) drives, and every other table is reached by primary key from its
    // document id.
    const auto fieldOrdering =
        std::find_if(query.orderBy.begin(), query.orderBy.end(),
                     [](const Ordering& ordering) { return !ordering.isDocumentName(); });
    QuerySql sql;
    // The driver is "f0" whenever there are filters, since the most selective filter is placed at
    // f0. Otherwise it is the first field ordering's alias "o<i>", with i its position in orderBy,
    // and otherwise "d".
    sql.driver = !query.filters.empty() ? "f0"
                 : fieldOrdering != query.orderBy.end()
                     ? "o" + std::to_string(fieldOrdering - query.orderBy.begin())
                     : "d";
    std::string conditions;
    // Each table is restricted to the query's collection and, unless it is the driver, joined to
    // the driver by id. Parameters are pushed in the same order as the placeholders in conditions.
    const auto addTable = [&](const std::string& table, const std::string& alias) {
        sql.tables += (sql.tables.empty() ? "" : " CROSS JOIN ") + table + " AS " + alias;
        conditions += std::string(conditions.empty() ? " WHERE " : " AND ") + alias + ".collection = ?";
        sql.parameters.emplace_back(query.collection);
        if (alias != sql.driver)
            conditions += " AND " + alias + ".id = " + sql.driver + ".id";
    };
    const auto addFieldIndex = [&](const std::string& alias, const std::string& path) {
        addTable("field_index", alias);
        conditions += " AND " + alias + ".path = ?";
        sql.parameters.emplace_back(path);
    };

    std::vector<std::size_t> filterOrder(query.filters.size());
    for (std::size_t i = 0; i < filterOrder.size(); ++i)
        filterOrder[i] = i;
    // Only the chosen filter and the one it swaps with change places.
    if (!filterOrder.empty())
        std::swap(filterOrder[0], filterOrder[mostSelectiveFilter(query)]);
    for (std::size_t i = 0; i < filterOrder.size(); ++i) {
        const auto& filter = query.filters[filterOrder[i]];
        const std::string alias = "f" + std::to_string(i);
        addFieldIndex(alias, filter.path);
        conditions += " AND " + alias + ".kind = ? AND " + alias + ".value = ?";
        sql.parameters.emplace_back(static_cast<std::int64_t>(filter.key.rank));
        sql.parameters.push_back(filter.key.value);
    }
    for (std::size_t i = 0; i < query.orderBy.size(); ++i) {
        const auto& ordering = query.orderBy[i];
        const std::string direction = ordering.descending ? " DESC" : " ASC";
        if (!sql.orderBy.empty())
            sql.orderBy += ", ";
        if (ordering.isDocumentName()) {
            // Every alias shares the driver's document id, so ordering by name needs no extra
            // table.
            sql.orderBy += sql.driver + ".id" + direction;
            continue;
        }
        // Joined for counting too: a document lacking an ordering field is not in the result.
        const std::string alias = "o" + std::to_string(i);
        addFieldIndex(alias, ordering.path);
        // Sorts by the stored kind rank first and then by value within that rank.
        sql.orderBy += alias + ".kind" + direction + ", " + alias + ".value" + direction;
    }
    // Index entries exist only for stored documents: the documents table is needed only to read them, or
    // to drive a query that has neither filters nor orderings.
    if (withDocuments || sql.driver == "d")
        addTable("documents", "d");
    sql.tables += conditions;
    return sql;
}

std::vector<StoredDocument> DocumentTable::query(const StructuredQuery& query) const {
    // The limit's parameter is appended after the join's parameters, matching its placeholder at
    // the end of the text.
    auto sql = querySql(query, true);
    std::string text =
        "SELECT d.id, d.fields, d.create_time, d.update_time FROM " + sql.tables + " ORDER BY " + sql.orderBy;
    if (query.limit) {
        text += " LIMIT ?";
        sql.parameters.emplace_back(*query.limit);
    }
    // Prepared afresh rather than cached, because the text changes with each query's shape.
    const auto statement = m_connection.prepare(text);
    statement->bindAll(sql.parameters);
    std::vector<StoredDocument> documents;
    while (statement->step())
        documents.push_back(readDocument(*statement, 0));
    return documents;
}

std::optional<std::int64_t> DocumentTable::keptCount(const StructuredQuery& query) const {
    // An ordering by a field leaves out the documents lacking it, which the kept counts do not know.
    const bool ordersByField =
        std::any_of(query.orderBy.begin(), query.orderBy.end(),
                    [](const Ordering& ordering) { return !ordering.isDocumentName(); });
    // Kept counters answer only a query with no field ordering and at most one filter.
    if (ordersByField || query.filters.size() > 1)
        return std::nullopt;
    if (query.filters.empty()) {
        auto& statement = m_connection.cached("SELECT count FROM collection_counts WHERE collection = ?");
        statement.bindAll({query.collection});
        // A collection without a counter row counts as 0.
        return statement.step() ? statement.integerColumn(0) : 0;
    }
    const auto& filter = query.filters.front();
    // Arrays and maps are indexed without a value, so no count is kept for them.
    if (std::holds_alternative<std::nullptr_t>(filter.key.value))
        return std::nullopt;
    auto& statement = m_connection.cached(
        "SELECT count FROM value_counts WHERE collection = ? AND path = ? AND kind = ? AND value = ?");
    statement.bindAll(
        {query.collection, filter.path, static_cast<std::int64_t>(filter.key.rank), filter.key.value});
    return statement.step() ? statement.integerColumn(0) : 0;
}

std::int64_t DocumentTable::count(const StructuredQuery& query, std::optional<std::int64_t> upTo) const {
    // query.limit 50 with upTo 10 gives 10, no limit with upTo 10 gives 10, and neither gives an
    // unlimited count.
    std::optional<std::int64_t> limit = query.limit;
    if (upTo)
        limit = limit ? std::min(*limit, *upTo) : *upTo;
    // A kept count is still clipped to the limit.
    if (const auto kept = keptCount(query))
        return limit ? std::min(*kept, *limit) : *kept;
    auto sql = querySql(query, false);
    std::string text;
    if (limit) {
        // The limit stops the walk through the index once enough matches are counted.
        text = "SELECT count(*) FROM (SELECT 1 FROM " + sql.tables + " LIMIT ?)";
        sql.parameters.emplace_back(*limit);
    } else {
        text = "SELECT count(*) FROM " + sql.tables;
    }
    const auto statement = m_connection.prepare(text);
    statement->bindAll(sql.parameters);
    statement->step();
    return statement->integerColumn(0);
}

void DocumentTable::forEach(
    const std::function<void(const std::string& collection, StoredDocument document)>& visit) const {
    auto& statement = m_connection.cached(
        "SELECT collection, id, fields, create_time, update_time FROM documents ORDER BY collection, id");
    // Rows arrive in collection-then-id order. The document's columns start at 1, after the
    // collection column.
    while (statement.step())
        visit(statement.textColumn(0), readDocument(statement, 1));
}

} // namespace quillmere::content
