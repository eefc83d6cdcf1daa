#pragma once

#include "content_database.h"

#include <string>

namespace quillmere::content {

// What only the operator may do: create provider accounts and set their passwords. Misuse throws
// std::invalid_argument with a message for the operator.
class ProviderAdministration {
public:
    explicit ProviderAdministration(ContentDatabase& database)
        : m_database(database) {}

    // The account and its "Users" record {"name", "email"} under the account's local id, which is returned.
    std::string addProvider(const std::string& email, const std::string& displayName,
                            const std::string& password);
    // Also signs the account out everywhere: its tokens are revoked.
    void setPassword(const std::string& email, const std::string& password);
    // A disabled account cannot sign in; disabling revokes its tokens.
    void setDisabled(const std::string& email, bool disabled);

    static constexpr std::size_t minimumPasswordLength = 6;

private:
    ContentDatabase& m_database;
};

} // namespace quillmere::content
