#pragma once

#include "account_service.h"
#include "document_service.h"
#include "typed_value.h"

#include <functional>
#include <httplib.h>
#include <string>

namespace quillmere::content {

// The content store's REST surface: documents of top-level collections under
// /v1/projects/{project}/databases/(default)/documents. Every request needs a valid ID token.
class FirestoreRoutes {
public:
    FirestoreRoutes(DocumentService& documents, AccountService& accounts, std::string projectId);

    void registerOn(httplib::Server& server);

private:
    using Answer =
        std::function<Json(const httplib::Request&, const std::string& pathRest, const std::string& body)>;

    // Authenticates and checks the project before reading any body (with `reader`, when the request may
    // have one), runs the answer and turns every refusal into the content store's error body.
    void serve(const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader* reader, const Answer& answer);
    httplib::Server::Handler guarded(Answer answer);
    httplib::Server::HandlerWithContentReader guardedWithBody(Answer answer);

    Json getOrList(const httplib::Request& request, const std::string& pathRest);
    Json create(const httplib::Request& request, const std::string& pathRest, const std::string& body);
    Json update(const httplib::Request& request, const std::string& pathRest, const std::string& body);
    Json remove(const httplib::Request& request, const std::string& pathRest);
    Json runQuery(const httplib::Request& request, const std::string& body);
    Json runAggregationQuery(const httplib::Request& request, const std::string& body);

    Json documentJson(const std::string& collection, const StoredDocument& document) const;

    DocumentService& m_documents;
    AccountService& m_accounts;
    std::string m_projectId;
};

} // namespace quillmere::content
