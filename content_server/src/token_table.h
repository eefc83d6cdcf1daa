#pragma once

#include "sqlite_connection.h"
#include "timestamp.h"

#include <optional>
#include <string>

namespace quillmere::content {

// Bearer tokens, kept only as SHA-256 digests: ID tokens expire, refresh tokens last until revoked. On a
// connection whose transaction the caller holds.
class TokenTable {
public:
    explicit TokenTable(SqliteConnection& connection)
        : m_connection(connection) {}

    // Returns the new token; clears ID tokens that have expired by `now`.
    std::string issueIdToken(const std::string& localId, Microseconds now, Microseconds expiresAt);
    std::string issueRefreshToken(const std::string& localId);
    // The account of a valid token, or empty.
    std::optional<std::string> accountOfIdToken(const std::string& token, Microseconds now) const;
    std::optional<std::string> accountOfRefreshToken(const std::string& token) const;
    void revokeAll(const std::string& localId);

private:
    std::string issue(const std::string& kind, const std::string& localId, const SqlValue& expiresAt);

    SqliteConnection& m_connection;
};

} // namespace quillmere::content
