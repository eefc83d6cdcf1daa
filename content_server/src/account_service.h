#pragma once

#include "account_table.h"
#include "content_database.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace quillmere::content {

struct SignInResult {
    Account account;
    std::string idToken;
    std::string refreshToken;
};

struct RefreshResult {
    std::string localId;
    std::string idToken;
    std::string refreshToken;
};

// The account service's operations over the database. Refusals are AccountError carrying the service's
// error code. Passwords are checked outside the database lock: argon2id takes a while on purpose.
class AccountService {
public:
    AccountService(ContentDatabase& database, std::chrono::seconds idTokenLifetime);

    // Unknown e-mail and wrong password give the same answer, so that accounts cannot be discovered.
    SignInResult signInWithPassword(const std::string& email, const std::string& password);
    // Records the request in the outbox; nothing is mailed.
    void requestPasswordReset(const std::string& email);
    // A new ID token for a refresh token; the refresh token itself stays valid.
    RefreshResult refresh(const std::string& refreshToken);
    Account lookup(const std::string& idToken);
    // The account of a valid, unexpired ID token.
    std::optional<std::string> authenticate(const std::string& idToken);

    std::chrono::seconds idTokenLifetime() const { return m_idTokenLifetime; }

private:
    // A hash that no password matches, checked for unknown e-mail addresses so they take as long to refuse
    // as wrong passwords.
    const std::string& unknownAccountHash();

    ContentDatabase& m_database;
    std::chrono::seconds m_idTokenLifetime;
    std::once_flag m_unknownAccountHashOnce;
    std::string m_unknownAccountHash;
};

} // namespace quillmere::content
