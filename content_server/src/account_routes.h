#pragma once

#include "account_service.h"
#include "attempt_limiter.h"
#include "typed_value.h"

#include <functional>
#include <httplib.h>
#include <quillmere/content_server.h>
#include <string>

namespace quillmere::content {

// The account service's REST surface as its emulator serves it under one origin:
// /identitytoolkit.googleapis.com/v1/accounts:{method} and /securetoken.googleapis.com/v1/token.
class AccountRoutes {
public:
    AccountRoutes(AccountService& accounts, std::string projectId, const AttemptLimits& limits);

    void registerOn(httplib::Server& server);

private:
    using Answer = std::function<Json(const httplib::Request&, const std::string& body)>;

    // Requires the API key parameter before reading the body, runs the answer and turns every refusal into
    // the account service's error body.
    static httplib::Server::HandlerWithContentReader guarded(Answer answer);

    Json signInWithPassword(const httplib::Request& request, const std::string& body);
    Json sendOobCode(const httplib::Request& request, const std::string& body);
    Json lookup(const std::string& body);
    Json token(const httplib::Request& request, const std::string& body);

    AccountService& m_accounts;
    std::string m_projectId;
    // Password guessing and reset mail floods, each held back per address and per account.
    AttemptLimiter m_signInsByAddress;
    AttemptLimiter m_signInsByAccount;
    AttemptLimiter m_resetsByAddress;
    AttemptLimiter m_resetsByAccount;
};

} // namespace quillmere::content
