/*
 * Issues and looks up bearer tokens in the tokens table through the connection's cached
 * statements. A token's plain text is returned only by issue; the table and every lookup use its
 * digest.
 */
#include "token_table.h"

#include "secrets.h"

namespace quillmere::content {

std::string TokenTable::issue(const std::string& kind, const std::string& localId,
                              const SqlValue& expiresAt) {
    std::string token = randomToken();
    // expiresAt is NULL for refresh tokens.
    m_connection.cached("INSERT INTO tokens (token_hash, kind, local_id, expires_at) VALUES (?, ?, ?, ?)")
        .bindAll({SqlBlob{tokenDigest(token)}, kind, localId, expiresAt})
        .run();
    return token;
}

std::string TokenTable::issueIdToken(const std::string& localId, Microseconds now, Microseconds expiresAt) {
    // Expired ID tokens are cleared on each issue; this <= pairs with the > in accountOfIdToken,
    // so a token whose expiry equals now is both refused and deleted.
    m_connection.cached("DELETE FROM tokens WHERE kind = 'id' AND expires_at <= ?").bind(1, now).run();
    return issue("id", localId, expiresAt);
}

std::string TokenTable::issueRefreshToken(const std::string& localId) {
    return issue("refresh", localId, nullptr);
}

std::optional<std::string> TokenTable::accountOfIdToken(const std::string& token, Microseconds now) const {
    auto& statement = m_connection.cached(
        "SELECT local_id FROM tokens WHERE token_hash = ? AND kind = 'id' AND expires_at > ?");
    statement.bindAll({SqlBlob{tokenDigest(token)}, now});
    // No row means the token is unknown, expired, or of the refresh kind.
    if (!statement.step())
        return std::nullopt;
    return statement.textColumn(0);
}

std::optional<std::string> TokenTable::accountOfRefreshToken(const std::string& token) const {
    auto& statement =
        m_connection.cached("SELECT local_id FROM tokens WHERE token_hash = ? AND kind = 'refresh'");
    statement.bind(1, SqlBlob{tokenDigest(token)});
    if (!statement.step())
        return std::nullopt;
    return statement.textColumn(0);
}

void TokenTable::revokeAll(const std::string& localId) {
    // Removes the account's ID and refresh tokens alike.
    m_connection.cached("DELETE FROM tokens WHERE local_id = ?").bind(1, localId).run();
}

} // namespace quillmere::content
