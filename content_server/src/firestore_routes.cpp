/*
 * Serves the document REST routes over HTTP. registerOn binds each route to a handler built by
 * guarded or guardedWithBody. Each such handler goes through serve, which authenticates the bearer
 * token, checks the project in the URL, and reads the body. serve then passes the path after
 * "documents" and the body text to the route's answer, and turns any exception into an error
 * response. The answers check the path shape and the query parameters, call DocumentService, and
 * shape stored documents with documentJson.
 */
#include "firestore_routes.h"

#include "content_error.h"
#include "field_path.h"
#include "http_answers.h"
#include "json_text.h"
#include "request_body.h"
#include "resource_name.h"
#include "structured_query.h"
#include "timestamp.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <set>

namespace quillmere::content {

namespace {

// The first group is the project id.
const std::string documentsPattern = R"(/v1/projects/([^/]+)/databases/\(default\)/documents)";

// Parameters that any request to the service's hosts may carry; they do not change the answer.
const std::set<std::string> systemParameters{"key", "alt", "$alt", "prettyPrint", "quotaUser", "$.xgafv"};

// The parameters of the request's query string only: a body sent as a form must not pass for them.
httplib::Params queryParameters(const httplib::Request& request) {
    httplib::Params parameters;
    // Only the request target is read, so parameters sent in a form body are never seen here.
    if (const auto question = request.target.find('?'); question != std::string::npos)
        httplib::detail::parse_query_text(request.target.substr(question + 1), parameters);
    return parameters;
}

std::string parameter(const httplib::Params& parameters, const std::string& name) {
    const auto found = parameters.find(name);
    // An absent parameter and an empty one give the same empty string.
    return found == parameters.end() ? std::string() : found->second;
}

// Refuses query parameters the route does not know, as the service does, rather than ignoring a request
// for something (a field mask, an ordering, a transaction) that the local server does not do.
void requireOnlyParameters(const httplib::Params& parameters, std::initializer_list<const char*> known) {
    for (const auto& parameter : parameters) {
        // A plain reference rather than a structured binding, which clang before 16 cannot capture.
        const std::string& name = parameter.first;
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return name == k; });
        // System parameters are accepted on every route, even when the route's own list is empty.
        if (!isKnown && !systemParameters.contains(name))
            throw ContentError::invalidArgument("Unknown or unsupported query parameter \"" + name + "\"");
    }
}

Json parseBody(const std::string& body) {
    // An empty body counts as an empty object; for a document, that means one with no fields.
    if (body.empty())
        return Json::object();
    try {
        return parseJsonText(body);
    } catch (const JsonTextError& error) {
        throw ContentError::invalidArgument(error.what());
    }
}

// The fields of a Document in a request body, in canonical form. Its name and times are the server's.
Json fieldsOfDocumentBody(const Json& body) {
    if (!body.is_object())
        throw ContentError::invalidArgument("The body must be a document object");
    // name, createTime and updateTime are accepted but never read, so a client may send back a
    // document it fetched.
    for (const auto& [key, value] : body.items())
        if (key != "name" && key != "fields" && key != "createTime" && key != "updateTime")
            throw ContentError::invalidArgument("Invalid JSON payload received. Unknown name \"" + key +
                                                "\"");
    const auto fields = body.find("fields");
    return fields == body.end() ? Json::object() : canonicalFields(*fields);
}

ExistsPrecondition existsPrecondition(const httplib::Params& parameters) {
    // When the parameter is absent, no precondition is imposed; otherwise only the exact texts
    // "true" and "false" are accepted.
    if (!parameters.contains("currentDocument.exists"))
        return std::nullopt;
    const auto value = parameter(parameters, "currentDocument.exists");
    if (value != "true" && value != "false")
        throw ContentError::invalidArgument("currentDocument.exists must be true or false");
    return value == "true";
}

DocumentPath documentPathOf(const std::string& pathRest, bool wantDocument) {
    auto path = parseDocumentPath(pathRest);
    if (path.documentId.has_value() != wantDocument)
        throw ContentError::invalidArgument(wantDocument ? "The path must name a document"
                                                         : "The path must name a collection");
    return path;
}

std::string bearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    // A header that is only "Bearer " or shorter yields an empty token, which serve refuses.
    if (header.size() <= scheme.size())
        return {};
    std::string prefix = header.substr(0, scheme.size());
    // The scheme is matched in any letter case; the token after it is kept as sent.
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return prefix == scheme ? header.substr(scheme.size()) : std::string();
}

} // namespace

FirestoreRoutes::FirestoreRoutes(DocumentService& documents, AccountService& accounts, std::string projectId)
    : m_documents(documents)
    , m_accounts(accounts)
    , m_projectId(std::move(projectId)) {}

void FirestoreRoutes::registerOn(httplib::Server& server) {
    // Any character, line breaks too, so that such ids reach validation rather than miss the route.
    const std::string onePath = documentsPattern + R"((/[\s\S]*))";
    server.Get(onePath, guarded([this](const auto& request, const auto& rest, const auto&) {
                   return getOrList(request, rest);
               }));
    // These patterns have only one group, so their answers get an empty rest from serve.
    server.Post(documentsPattern + ":runQuery",
                guardedWithBody([this](const auto& request, const auto&, const auto& body) {
                    return runQuery(request, body);
                }));
    server.Post(documentsPattern + ":runAggregationQuery",
                guardedWithBody([this](const auto& request, const auto&, const auto& body) {
                    return runAggregationQuery(request, body);
                }));
    server.Post(onePath, guardedWithBody([this](const auto& request, const auto& rest, const auto& body) {
                    return create(request, rest, body);
                }));
    server.Patch(onePath, guardedWithBody([this](const auto& request, const auto& rest, const auto& body) {
                     return update(request, rest, body);
                 }));
    server.Delete(onePath, guardedWithBody([this](const auto& request, const auto& rest, const auto&) {
                      return remove(request, rest);
                  }));
}

void FirestoreRoutes::serve(const httplib::Request& request, httplib::Response& response,
                            const httplib::ContentReader* reader, const Answer& answer) {
    try {
        const std::string token = bearerToken(request);
        // Authentication runs before the project check, so an unauthenticated request gets 401
        // whichever project it names.
        if (token.empty() || !m_accounts.authenticate(token)) {
            response.set_header("WWW-Authenticate", "Bearer");
            throw ContentError::unauthenticated("Request had invalid authentication credentials. Expected a "
                                                "valid ID token of a signed-in account.");
        }
        // A desktop configured for another project must learn it at once, not write into this one.
        if (request.matches[1].str() != m_projectId)
            throw ContentError::notFound("The project " + request.matches[1].str() +
                                         " is not served here; this server serves " + m_projectId + ".");
        // The body is read only after both checks pass, so refused requests never have their body
        // read.
        RequestBody body;
        if (reader)
            body = readRequestBody(request, *reader);
        if (body.reading == RequestBody::Reading::TooLarge)
            throw ContentError::invalidArgument(payloadTooLargeMessage());
        if (body.reading == RequestBody::Reading::Broken)
            throw ContentError::invalidArgument("The request body could not be read.");
        // The size check covers patterns that, like the query routes, lack a second group.
        const std::string rest = request.matches.size() > 2 ? request.matches[2].str() : std::string();
        answerJson(response, 200, answer(request, rest, body.text));
    } catch (const ContentError& error) {
        answerContentError(response, error.httpStatus(), error.status(), error.what());
    } catch (const std::exception& error) {
        std::cerr << "quillmere_content: internal error: " << error.what() << '\n';
        answerContentError(response, 500, "INTERNAL", "Internal error");
    }
}

httplib::Server::Handler FirestoreRoutes::guarded(Answer answer) {
    // The handler captures this, so the routes object must outlive the server that holds it.
    return [this, answer = std::move(answer)](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, nullptr, answer);
    };
}

httplib::Server::HandlerWithContentReader FirestoreRoutes::guardedWithBody(Answer answer) {
    return [this, answer = std::move(answer)](const httplib::Request& request, httplib::Response& response,
                                              const httplib::ContentReader& reader) {
        serve(request, response, &reader, answer);
    };
}

Json FirestoreRoutes::documentJson(const std::string& collection, const StoredDocument& document) const {
    Json json{{"name", documentName(m_projectId, collection, document.id)}};
    // The service leaves an empty map out of its answers.
    if (!document.fields.empty())
        json["fields"] = document.fields;
    // Both times are stored as microseconds and formatted as RFC 3339 text in every answer.
    json["createTime"] = formatRfc3339(document.createTime);
    json["updateTime"] = formatRfc3339(document.updateTime);
    return json;
}

Json FirestoreRoutes::getOrList(const httplib::Request& request, const std::string& pathRest) {
    const auto path = parseDocumentPath(pathRest);
    const auto parameters = queryParameters(request);
    if (path.documentId) {
        // Reading a single document takes no parameters beyond the system ones.
        requireOnlyParameters(parameters, {});
        return documentJson(path.collection, m_documents.get(path.collection, *path.documentId));
    }
    requireOnlyParameters(parameters, {"pageSize", "pageToken"});
    // When pageSize is absent, 0 is what reaches DocumentService::list.
    std::int64_t pageSize = 0;
    if (parameters.contains("pageSize")) {
        const auto text = parameter(parameters, "pageSize");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pageSize);
        // from_chars alone would accept a leading number, so the end check refuses text such as
        // "10x"; a leading '+' is refused too.
        if (text.empty() || error != std::errc{} || end != text.data() + text.size())
            throw ContentError::invalidArgument("pageSize must be an integer");
    }
    const auto page = m_documents.list(path.collection, pageSize, parameter(parameters, "pageToken"));
    Json json = Json::object();
    // The documents member is left out when the page is empty, just as documentJson leaves out
    // empty fields.
    if (!page.documents.empty()) {
        Json documents = Json::array();
        for (const auto& document : page.documents)
            documents.push_back(documentJson(path.collection, document));
        json["documents"] = std::move(documents);
    }
    if (page.nextPageToken)
        json["nextPageToken"] = *page.nextPageToken;
    return json;
}

Json FirestoreRoutes::create(const httplib::Request& request, const std::string& pathRest,
                             const std::string& body) {
    const auto path = documentPathOf(pathRest, false);
    const auto parameters = queryParameters(request);
    requireOnlyParameters(parameters, {"documentId"});
    std::optional<std::string> id;
    // An empty documentId is treated as absent, and the id stays nullopt for
    // DocumentService::create to handle.
    if (const auto chosen = parameter(parameters, "documentId"); !chosen.empty()) {
        if (!isValidResourceId(chosen))
            throw ContentError::invalidArgument("Invalid document id");
        id = chosen;
    }
    const Json fields = fieldsOfDocumentBody(parseBody(body));
    return documentJson(path.collection, m_documents.create(path.collection, id, fields));
}

Json FirestoreRoutes::update(const httplib::Request& request, const std::string& pathRest,
                             const std::string& body) {
    const auto path = documentPathOf(pathRest, true);
    const auto parameters = queryParameters(request);
    requireOnlyParameters(parameters, {"updateMask.fieldPaths", "currentDocument.exists"});
    std::optional<std::vector<FieldPath>> mask;
    // The parameter may be repeated, once per path. The mask stays nullopt unless it appears at
    // least once, and an empty value fails in parseFieldPath.
    const auto [maskBegin, maskEnd] = parameters.equal_range("updateMask.fieldPaths");
    if (maskBegin != maskEnd) {
        mask.emplace();
        for (auto masked = maskBegin; masked != maskEnd; ++masked)
            mask->push_back(parseFieldPath(masked->second));
    }
    const auto exists = existsPrecondition(parameters);
    const Json fields = fieldsOfDocumentBody(parseBody(body));
    return documentJson(path.collection,
                        m_documents.update(path.collection, *path.documentId, fields, mask, exists));
}

Json FirestoreRoutes::remove(const httplib::Request& request, const std::string& pathRest) {
    const auto path = documentPathOf(pathRest, true);
    const auto parameters = queryParameters(request);
    requireOnlyParameters(parameters, {"currentDocument.exists"});
    // The answer is an empty object, whatever the service did.
    m_documents.remove(path.collection, *path.documentId, existsPrecondition(parameters));
    return Json::object();
}

Json FirestoreRoutes::runQuery(const httplib::Request& request, const std::string& body) {
    requireOnlyParameters(queryParameters(request), {});
    const auto query = parseRunQueryRequest(parseBody(body));
    const auto documents = m_documents.runQuery(query);
    // One read time is taken after the query ran and is shared by every result.
    const std::string readTime = formatRfc3339(currentTimeMicros());
    Json results = Json::array();
    for (const auto& document : documents)
        results.push_back(
            Json{{"document", documentJson(query.collection, document)}, {"readTime", readTime}});
    // With no matches, the answer is still an array, holding one element that carries only
    // readTime.
    if (results.empty())
        results.push_back(Json{{"readTime", readTime}});
    return results;
}

Json FirestoreRoutes::runAggregationQuery(const httplib::Request& request, const std::string& body) {
    requireOnlyParameters(queryParameters(request), {});
    const auto query = parseRunAggregationQueryRequest(parseBody(body));
    const auto counts = m_documents.runCounts(query);
    Json aggregateFields = Json::object();
    // Counts come back in the order of query.counts, so each one is paired with its alias by
    // position.
    for (std::size_t i = 0; i < counts.size(); ++i)
        aggregateFields[query.counts[i].alias] = Json{{"integerValue", std::to_string(counts[i])}};
    return Json::array({Json{{"result", {{"aggregateFields", aggregateFields}}},
                             {"readTime", formatRfc3339(currentTimeMicros())}}});
}

} // namespace quillmere::content
