/*
 * Carries out sign-in, password-reset requests, token refresh and ID-token lookup over the content
 * database, throwing every refusal as AccountError with the service's code. Lookups run in read
 * transactions and changes in write transactions. Sign-in verifies the password in a read, outside
 * the write lock, and then checks the account again inside the write before it records the sign-in
 * and issues tokens. Each ID token expires after the configured lifetime.
 */
#include "account_service.h"

#include "content_error.h"
#include "email_address.h"
#include "outbox_table.h"
#include "secrets.h"
#include "timestamp.h"
#include "token_table.h"

namespace quillmere::content {

namespace {

// Emptiness is tested first, so a missing address gets MISSING_EMAIL rather than INVALID_EMAIL.
void requireEmail(const std::string& email) {
    if (email.empty())
        throw AccountError("MISSING_EMAIL");
    if (!isValidEmail(email))
        throw AccountError("INVALID_EMAIL");
}

} // namespace

AccountService::AccountService(ContentDatabase& database, std::chrono::seconds idTokenLifetime)
    : m_database(database)
    , m_idTokenLifetime(idTokenLifetime) {}

const std::string& AccountService::unknownAccountHash() {
    // The hash is computed only on first use and then shared; call_once keeps concurrent first
    // callers from writing the string at the same time.
    std::call_once(m_unknownAccountHashOnce, [this] { m_unknownAccountHash = hashPassword(randomToken()); });
    return m_unknownAccountHash;
}

SignInResult AccountService::signInWithPassword(const std::string& email, const std::string& password) {
    requireEmail(email);
    if (password.empty())
        throw AccountError("MISSING_PASSWORD");
    const auto account =
        m_database.read([&](SqliteConnection& c) { return AccountTable(c).findByEmail(email); });
    // The password is hashed whether or not the account exists, so an unknown address and a wrong
    // password cost the same time and get the same error below.
    const bool passwordMatches =
        verifyPassword(account ? account->passwordHash : unknownAccountHash(), password);
    if (!account || !passwordMatches)
        throw AccountError("INVALID_LOGIN_CREDENTIALS");
    // USER_DISABLED is given only after the password has matched, so it reveals nothing to someone
    // who does not know the password.
    if (account->disabled)
        throw AccountError("USER_DISABLED");

    return m_database.write([&](SqliteConnection& c) {
        AccountTable accounts(c);
        // The password may have been changed while it was being checked.
        const auto current = accounts.findByLocalId(account->localId);
        // Comparing the stored hash with the one just verified catches a password change made in
        // between; a deleted account ends up here too.
        if (!current || current->passwordHash != account->passwordHash)
            throw AccountError("INVALID_LOGIN_CREDENTIALS");
        if (current->disabled)
            throw AccountError("USER_DISABLED");
        const Microseconds now = currentTimeMicros();
        accounts.recordSignIn(current->localId, now);
        TokenTable tokens(c);
        // For example, a lifetime of 3600 s gives expiresAt = now + 3,600,000,000 µs.
        const Microseconds expiresAt =
            now + std::chrono::duration_cast<std::chrono::microseconds>(m_idTokenLifetime).count();
        return SignInResult{*current, tokens.issueIdToken(current->localId, now, expiresAt),
                            tokens.issueRefreshToken(current->localId)};
    });
}

void AccountService::requestPasswordReset(const std::string& email) {
    requireEmail(email);
    m_database.write([&](SqliteConnection& c) {
        // Unlike sign-in, an unknown address is reported with its own code, EMAIL_NOT_FOUND; the
        // outbox gets the stored lower-cased address, not the address as typed.
        const auto account = AccountTable(c).findByEmail(email);
        if (!account)
            throw AccountError("EMAIL_NOT_FOUND");
        OutboxTable(c).record("PASSWORD_RESET", account->email, currentTimeMicros());
    });
}

RefreshResult AccountService::refresh(const std::string& refreshToken) {
    if (refreshToken.empty())
        throw AccountError("MISSING_REFRESH_TOKEN");
    return m_database.write([&](SqliteConnection& c) {
        TokenTable tokens(c);
        const auto localId = tokens.accountOfRefreshToken(refreshToken);
        if (!localId)
            throw AccountError("INVALID_REFRESH_TOKEN");
        // The account is checked on every refresh, so disabling or deleting it stops refreshes
        // even though the refresh token itself is kept.
        const auto account = AccountTable(c).findByLocalId(*localId);
        if (!account)
            throw AccountError("USER_NOT_FOUND");
        if (account->disabled)
            throw AccountError("USER_DISABLED");
        const Microseconds now = currentTimeMicros();
        const Microseconds expiresAt =
            now + std::chrono::duration_cast<std::chrono::microseconds>(m_idTokenLifetime).count();
        return RefreshResult{*localId, tokens.issueIdToken(*localId, now, expiresAt), refreshToken};
    });
}

Account AccountService::lookup(const std::string& idToken) {
    if (idToken.empty())
        throw AccountError("MISSING_ID_TOKEN");
    const auto account = m_database.read([&](SqliteConnection& c) -> std::optional<Account> {
        const auto localId = TokenTable(c).accountOfIdToken(idToken, currentTimeMicros());
        // A token whose account no longer exists also yields nullopt, and so the same
        // INVALID_ID_TOKEN as an unknown or expired token.
        return localId ? AccountTable(c).findByLocalId(*localId) : std::nullopt;
    });
    if (!account)
        throw AccountError("INVALID_ID_TOKEN");
    return *account;
}

std::optional<std::string> AccountService::authenticate(const std::string& idToken) {
    // Unlike lookup, an empty token is not refused up front and nothing is thrown; the caller just
    // gets nullopt.
    return m_database.read(
        [&](SqliteConnection& c) { return TokenTable(c).accountOfIdToken(idToken, currentTimeMicros()); });
}

} // namespace quillmere::content
