#pragma once

#include "sqlite_connection.h"
#include "timestamp.h"

#include <quillmere/content_server.h>
#include <string>
#include <vector>

namespace quillmere::content {

// Mail the account service would have sent, recorded instead since nothing is mailed locally. On a
// connection whose transaction the caller holds.
class OutboxTable {
public:
    explicit OutboxTable(SqliteConnection& connection)
        : m_connection(connection) {}

    void record(const std::string& requestType, const std::string& email, Microseconds now);
    // Oldest first.
    std::vector<OutboxEntry> entries() const;

private:
    SqliteConnection& m_connection;
};

} // namespace quillmere::content
