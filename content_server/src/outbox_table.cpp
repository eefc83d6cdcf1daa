/*
 * Writes and reads the outbox table through cached statements on the caller's connection. record
 * stores one row stamped with the caller's time.
 */
#include "outbox_table.h"

namespace quillmere::content {

void OutboxTable::record(const std::string& requestType, const std::string& email, Microseconds now) {
    m_connection.cached("INSERT INTO outbox (request_type, email, created_at) VALUES (?, ?, ?)")
        .bindAll({requestType, email, now})
        .run();
}

std::vector<OutboxEntry> OutboxTable::entries() const {
    auto& statement =
        m_connection.cached("SELECT id, request_type, email, created_at FROM outbox ORDER BY id");
    std::vector<OutboxEntry> entries;
    // entries turns each row's stored microseconds into RFC 3339 text.
    while (statement.step())
        entries.push_back({statement.integerColumn(0), statement.textColumn(1), statement.textColumn(2),
                           formatRfc3339(statement.integerColumn(3))});
    return entries;
}

} // namespace quillmere::content
