/*
 * Serves the account service's REST methods: sign-in with a password, password-reset requests,
 * lookup by id token and refresh of tokens, plus a sign-up that is always refused. Every route is
 * wrapped by guarded, which checks for a key parameter, reads the body within its limit, and turns
 * an AccountError into an error answer and any other exception into a 500. Each handler parses its
 * body and passes the work to AccountService. Four attempt counters, by address and by lowercased
 * account and kept apart for sign-ins and resets, are checked before that work and fed after it.
 */
#include "account_routes.h"

#include "content_error.h"
#include "http_answers.h"
#include "json_text.h"
#include "request_body.h"

#include <iostream>
#include <optional>
#include <string_view>

namespace quillmere::content {

namespace {

// Each route is this prefix plus a method name, e.g. "…/v1/accounts:lookup".
const std::string accountsPath = "/identitytoolkit.googleapis.com/v1/accounts:";

// An empty body reads as {}; anything that is not a JSON object, such as an array, a number or
// text that does not parse, becomes INVALID_JSON_PAYLOAD.
Json parseJsonBody(const std::string& text) {
    try {
        Json body = parseJsonText(text.empty() ? std::string("{}") : text);
        if (body.is_object())
            return body;
    } catch (const JsonTextError&) {
    }
    throw AccountError("INVALID_JSON_PAYLOAD");
}

// A text member of the body; absent and null read as empty.
std::string textMember(const Json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return {};
    // A value of another type, e.g. the number 5, is refused rather than converted.
    if (!found->is_string())
        throw AccountError("INVALID_JSON_PAYLOAD");
    return found->get<std::string>();
}

// Accounts are found by e-mail address without regard to letter case, so they are counted that way too.
std::string accountKey(std::string email) {
    for (char& letter : email)
        if (letter >= 'A' && letter <= 'Z')
            letter = char(letter - 'A' + 'a');
    return email;
}

[[noreturn]] void refuseTooManyAttempts() {
    throw AccountError("TOO_MANY_ATTEMPTS_TRY_LATER : Too many attempts. Please try again later.");
}

// The token lifetime in seconds as decimal text, e.g. 3600 gives "3600".
std::string expiresIn(const AccountService& accounts) {
    return std::to_string(accounts.idTokenLifetime().count());
}

} // namespace

// Both by-address counters take perAddress and both by-account counters take perAccount, all over
// the same window; with the defaults that is 5 per account and 20 per address in 60000 ms.
AccountRoutes::AccountRoutes(AccountService& accounts, std::string projectId, const AttemptLimits& limits)
    : m_accounts(accounts)
    , m_projectId(std::move(projectId))
    , m_signInsByAddress(limits.perAddress, limits.window)
    , m_signInsByAccount(limits.perAccount, limits.window)
    , m_resetsByAddress(limits.perAddress, limits.window)
    , m_resetsByAccount(limits.perAccount, limits.window) {}

void AccountRoutes::registerOn(httplib::Server& server) {
    server.Post(accountsPath + "signInWithPassword", guarded([this](const auto& request, const auto& body) {
                    return signInWithPassword(request, body);
                }));
    server.Post(accountsPath + "sendOobCode", guarded([this](const auto& request, const auto& body) {
                    return sendOobCode(request, body);
                }));
    server.Post(accountsPath + "lookup",
                guarded([this](const auto&, const auto& body) { return lookup(body); }));
    // Accounts are created by the operator with the command-line tool only.
    server.Post(accountsPath + "signUp", guarded([](const auto&, const auto&) -> Json {
                    throw AccountError("ADMIN_ONLY_OPERATION");
                }));
    server.Post("/securetoken.googleapis.com/v1/token",
                guarded([this](const auto& request, const auto& body) { return token(request, body); }));
}

// The key is checked first, and any non-empty value passes. Then the body is read, and the handler
// runs only on a body that was read in full.
httplib::Server::HandlerWithContentReader AccountRoutes::guarded(Answer answer) {
    return [answer = std::move(answer)](const httplib::Request& request, httplib::Response& response,
                                        const httplib::ContentReader& reader) {
        try {
            if (request.get_param_value("key").empty())
                throw AccountError("API key not valid. Please pass a valid API key.");
            const auto body = readRequestBody(request, reader);
            if (body.reading == RequestBody::Reading::TooLarge)
                throw AccountError(payloadTooLargeMessage());
            if (body.reading == RequestBody::Reading::Broken)
                throw AccountError("INVALID_JSON_PAYLOAD");
            // A handler that returns normally always answers with status 200 and its JSON.
            answerJson(response, 200, answer(request, body.text));
        } catch (const AccountError& error) {
            answerAccountError(response, error.httpStatus(), error.what());
        } catch (const std::exception& error) {
            // The exception's text goes only to standard error; the client sees just
            // INTERNAL_ERROR.
            std::cerr << "quillmere_content: internal error: " << error.what() << '\n';
            answerAccountError(response, 500, "INTERNAL_ERROR");
        }
    };
}

Json AccountRoutes::signInWithPassword(const httplib::Request& request, const std::string& text) {
    const Json body = parseJsonBody(text);
    const std::string email = textMember(body, "email");
    const std::string account = accountKey(email);
    // Refused before the password is checked: the check is what a guesser wants, and it is costly.
    if (m_signInsByAddress.isRefused(request.remote_addr) || m_signInsByAccount.isRefused(account))
        refuseTooManyAttempts();
    std::optional<SignInResult> signedIn;
    try {
        signedIn = m_accounts.signInWithPassword(email, textMember(body, "password"));
    } catch (const AccountError& error) {
        // Only wrong credentials are counted; every other AccountError is rethrown without being
        // recorded.
        if (std::string_view(error.what()) == "INVALID_LOGIN_CREDENTIALS") {
            m_signInsByAddress.record(request.remote_addr);
            m_signInsByAccount.record(account);
        }
        throw;
    }
    // Only the account's counter is told to forget; the address's counter is left as it was.
    m_signInsByAccount.forget(account);
    const SignInResult& result = *signedIn;
    return Json{{"localId", result.account.localId},
                {"email", result.account.email},
                {"displayName", result.account.displayName},
                {"idToken", result.idToken},
                {"registered", true},
                {"refreshToken", result.refreshToken},
                {"expiresIn", expiresIn(m_accounts)}};
}

// The request type is checked before the counters, so a missing or unsupported type is neither
// limited nor counted.
Json AccountRoutes::sendOobCode(const httplib::Request& request, const std::string& text) {
    const Json body = parseJsonBody(text);
    const std::string requestType = textMember(body, "requestType");
    if (requestType.empty())
        throw AccountError("MISSING_REQ_TYPE");
    if (requestType != "PASSWORD_RESET")
        throw AccountError("INVALID_REQ_TYPE : Only PASSWORD_RESET is supported by the local content server");
    const std::string email = textMember(body, "email");
    // Every request counts, an unknown address's too: each one would send a mail.
    const std::string account = accountKey(email);
    if (m_resetsByAddress.isRefused(request.remote_addr) || m_resetsByAccount.isRefused(account))
        refuseTooManyAttempts();
    // The attempt is recorded before the reset is requested, so it counts even if
    // requestPasswordReset throws.
    m_resetsByAddress.record(request.remote_addr);
    m_resetsByAccount.record(account);
    m_accounts.requestPasswordReset(email);
    return Json{{"email", email}};
}

Json AccountRoutes::lookup(const std::string& text) {
    const Json body = parseJsonBody(text);
    const auto account = m_accounts.lookup(textMember(body, "idToken"));
    // Times are held in microseconds and sent as text in milliseconds, e.g. 2500000 becomes
    // "2500".
    const auto milliseconds = [](Microseconds time) {
        return std::to_string(time / 1000);
    };
    Json user{{"localId", account.localId},
              {"email", account.email},
              {"displayName", account.displayName},
              {"emailVerified", false},
              {"disabled", account.disabled},
              {"passwordUpdatedAt", account.passwordUpdatedAt / 1000},
              {"createdAt", milliseconds(account.createdAt)}};
    // Left out for an account that has no last sign-in time.
    if (account.lastLoginAt)
        user["lastLoginAt"] = milliseconds(*account.lastLoginAt);
    return Json{{"users", Json::array({std::move(user)})}};
}

Json AccountRoutes::token(const httplib::Request& request, const std::string& text) {
    // The refresh request is form-encoded; JSON is accepted too, as the service does. Form fields may come in
    // the query too.
    const bool isJson = request.get_header_value("Content-Type").starts_with("application/json");
    // A form body is parsed with httplib's query parser. A field missing from the form falls back
    // to the query parameter of the same name; a JSON body has no such fallback.
    const Json body = isJson ? parseJsonBody(text) : Json::object();
    httplib::Params form;
    if (!isJson)
        httplib::detail::parse_query_text(text, form);
    const auto field = [&](const char* key) {
        if (isJson)
            return textMember(body, key);
        const auto found = form.find(key);
        return found != form.end() ? found->second : request.get_param_value(key);
    };
    // The grant type is checked before the refresh token is used, so a missing or wrong type never
    // reaches the account service.
    const std::string grantType = field("grant_type");
    if (grantType.empty())
        throw AccountError("MISSING_GRANT_TYPE");
    if (grantType != "refresh_token")
        throw AccountError("INVALID_GRANT_TYPE");
    const auto result = m_accounts.refresh(field("refresh_token"));
    // These answers use snake_case names, unlike the other methods here.
    return Json{{"id_token", result.idToken},          {"refresh_token", result.refreshToken},
                {"expires_in", expiresIn(m_accounts)}, {"token_type", "Bearer"},
                {"user_id", result.localId},           {"project_id", m_projectId}};
}

} // namespace quillmere::content
