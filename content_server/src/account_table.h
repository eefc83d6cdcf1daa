#pragma once

#include "sqlite_connection.h"
#include "timestamp.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillmere::content {

struct Account {
    std::string localId;
    std::string email; // lower-cased
    std::string displayName;
    std::string passwordHash;
    bool disabled = false;
    Microseconds createdAt = 0;
    Microseconds passwordUpdatedAt = 0;
    std::optional<Microseconds> lastLoginAt;
};

// Provider accounts, on a connection whose transaction the caller holds.
class AccountTable {
public:
    explicit AccountTable(SqliteConnection& connection)
        : m_connection(connection) {}

    // `email` in any letter case.
    std::optional<Account> findByEmail(const std::string& email) const;
    std::optional<Account> findByLocalId(const std::string& localId) const;
    // Disabled accounts included.
    std::int64_t count() const;
    // Throws std::invalid_argument when the e-mail address is taken.
    void insert(const Account& account);
    void setPasswordHash(const std::string& localId, const std::string& passwordHash, Microseconds now);
    void setDisabled(const std::string& localId, bool disabled);
    void recordSignIn(const std::string& localId, Microseconds now);

private:
    std::optional<Account> findWhere(const std::string& sql, const std::string& key) const;

    SqliteConnection& m_connection;
};

} // namespace quillmere::content
