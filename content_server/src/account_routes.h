#pragma once

#include "account_service.h"
#include "typed_value.h"

#include <functional>
#include <httplib.h>
#include <string>

namespace quillmere::content {

// The account service's REST surface as its emulator serves it under one origin:
// /identitytoolkit.googleapis.com/v1/accounts:{method} and /securetoken.googleapis.com/v1/token.
class AccountRoutes {
public:
    AccountRoutes(AccountService& accounts, std::string projectId);

    void registerOn(httplib::Server& server);

private:
    using Answer = std::function<Json(const httplib::Request&)>;

    // Requires the API key parameter, runs the answer and turns every refusal into the account service's
    // error body.
    static httplib::Server::Handler guarded(Answer answer);

    Json signInWithPassword(const httplib::Request& request);
    Json sendOobCode(const httplib::Request& request);
    Json lookup(const httplib::Request& request);
    Json token(const httplib::Request& request);

    AccountService& m_accounts;
    std::string m_projectId;
};

} // namespace quillmere::content
