/*
 * Carries out the operator's account commands. Each method first checks its arguments and hashes
 * any password. It then makes all its changes inside one write callback on m_database: the account
 * itself, plus where needed its tokens or its "Users" document. Invalid input throws
 * std::invalid_argument before write() is called. An unknown address throws from inside the
 * callback.
 */
#include "provider_administration.h"

#include "account_table.h"
#include "document_table.h"
#include "email_address.h"
#include "secrets.h"
#include "timestamp.h"
#include "token_table.h"

#include <stdexcept>

namespace quillmere::content {

namespace {

// The length of each new account's random local id.
constexpr std::size_t localIdLength = 28;

void requireStrongEnough(const std::string& password) {
    if (password.size() < ProviderAdministration::minimumPasswordLength)
        throw std::invalid_argument("Password should be at least 6 characters");
}

Account existingAccount(AccountTable& accounts, const std::string& email) {
    auto account = accounts.findByEmail(email);
    if (!account)
        throw std::invalid_argument("There is no account with the e-mail address " + email);
    return std::move(*account);
}

} // namespace

std::string ProviderAdministration::addProvider(const std::string& email, const std::string& displayName,
                                                const std::string& password) {
    if (!isValidEmail(email))
        throw std::invalid_argument(email + " is not a valid e-mail address");
    if (displayName.empty())
        throw std::invalid_argument("The provider needs a name");
    requireStrongEnough(password);
    // The slow argon2id hash runs before write() is called, not inside the callback.
    const std::string passwordHash = hashPassword(password);
    return m_database.write([&](SqliteConnection& c) {
        const Microseconds now = currentTimeMicros();
        Account account{randomAlphanumeric(localIdLength),
                        normalizedEmail(email),
                        displayName,
                        passwordHash,
                        false,
                        now,
                        now,
                        std::nullopt};
        AccountTable(c).insert(account);
        // The Users document takes the normalized address from the account, not the email as
        // passed in. It also takes the account's local id as its document id.
        const Json userFields{{"name", {{"stringValue", displayName}}},
                              {"email", {{"stringValue", account.email}}}};
        DocumentTable(c).put("Users", {account.localId, userFields, now, now});
        return account.localId;
    });
}

void ProviderAdministration::setPassword(const std::string& email, const std::string& password) {
    requireStrongEnough(password);
    const std::string passwordHash = hashPassword(password);
    m_database.write([&](SqliteConnection& c) {
        AccountTable accounts(c);
        const auto account = existingAccount(accounts, email);
        accounts.setPasswordHash(account.localId, passwordHash, currentTimeMicros());
        // Revoking every token forces each session to sign in again with the new password.
        TokenTable(c).revokeAll(account.localId);
    });
}

void ProviderAdministration::setDisabled(const std::string& email, bool disabled) {
    m_database.write([&](SqliteConnection& c) {
        AccountTable accounts(c);
        const auto account = existingAccount(accounts, email);
        accounts.setDisabled(account.localId, disabled);
        // Enabling an account leaves its tokens untouched; only disabling revokes them.
        if (disabled)
            TokenTable(c).revokeAll(account.localId);
    });
}

} // namespace quillmere::content
