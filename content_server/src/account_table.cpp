/*
 * Reads and writes rows of the accounts table through statements cached on the caller's
 * connection. Both lookups build on one SELECT that maps the eight columns into an Account. E-mail
 * addresses are normalized both when stored and when searched, so a lookup matches whatever the
 * letter case. The updates key on local_id and change nothing when no row has that id.
 */
#include "account_table.h"

#include "email_address.h"

#include <stdexcept>

namespace quillmere::content {

std::optional<Account> AccountTable::findWhere(const std::string& sql, const std::string& key) const {
    // The cache key is the whole SQL text, so each WHERE clause gets its own cached statement; the
    // key is always bound as a parameter, never pasted into the text.
    auto& statement = m_connection.cached("SELECT local_id, email, display_name, password_hash, disabled, "
                                          "created_at, password_updated_at, last_login_at FROM accounts " +
                                          sql);
    statement.bind(1, key);
    // Only the first row is read; email is UNIQUE and local_id is the primary key, so at most one
    // row can match.
    if (!statement.step())
        return std::nullopt;
    // The column positions must follow the SELECT list and Account's field order; lastLoginAt
    // starts empty because a NULL last_login_at means the account has never signed in.
    Account account{statement.textColumn(0),         statement.textColumn(1),
                    statement.textColumn(2),         statement.textColumn(3),
                    statement.integerColumn(4) != 0, statement.integerColumn(5),
                    statement.integerColumn(6),      std::nullopt};
    if (!statement.isNullColumn(7))
        account.lastLoginAt = statement.integerColumn(7);
    return account;
}

std::optional<Account> AccountTable::findByEmail(const std::string& email) const {
    return findWhere("WHERE email = ?", normalizedEmail(email));
}

std::optional<Account> AccountTable::findByLocalId(const std::string& localId) const {
    return findWhere("WHERE local_id = ?", localId);
}

std::int64_t AccountTable::count() const {
    auto& statement = m_connection.cached("SELECT COUNT(*) FROM accounts");
    // COUNT(*) always returns exactly one row, so the result of step is not checked.
    statement.step();
    return statement.integerColumn(0);
}

void AccountTable::insert(const Account& account) {
    // Checking first gives an invalid_argument naming the address instead of SQLite's UNIQUE
    // failure; both comparisons use the normalized form.
    if (findByEmail(account.email))
        throw std::invalid_argument("An account with the e-mail address " + account.email +
                                    " already exists");
    m_connection
        .cached("INSERT INTO accounts (local_id, email, display_name, password_hash, disabled, created_at, "
                "password_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bindAll({account.localId, normalizedEmail(account.email), account.displayName, account.passwordHash,
                  std::int64_t{account.disabled ? 1 : 0}, account.createdAt, account.passwordUpdatedAt})
        .run();
}

void AccountTable::setPasswordHash(const std::string& localId, const std::string& passwordHash,
                                   Microseconds now) {
    // The hash and its change time are written in one statement, so they always change together.
    m_connection.cached("UPDATE accounts SET password_hash = ?, password_updated_at = ? WHERE local_id = ?")
        .bindAll({passwordHash, now, localId})
        .run();
}

void AccountTable::setDisabled(const std::string& localId, bool disabled) {
    m_connection.cached("UPDATE accounts SET disabled = ? WHERE local_id = ?")
        .bindAll({std::int64_t{disabled ? 1 : 0}, localId})
        .run();
}

void AccountTable::recordSignIn(const std::string& localId, Microseconds now) {
    m_connection.cached("UPDATE accounts SET last_login_at = ? WHERE local_id = ?")
        .bindAll({now, localId})
        .run();
}

} // namespace quillmere::content
