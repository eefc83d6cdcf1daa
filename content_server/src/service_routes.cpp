#include "service_routes.h"

#include "http_answers.h"

#include <string>

namespace quillmere::content {

namespace {

void answerNotFound(const httplib::Request& request, httplib::Response& response) {
    if (isAccountServicePath(request.path))
        answerAccountError(response, 404, "NOT_FOUND");
    else
        answerContentError(response, 404, "NOT_FOUND", "No such method or resource");
}

// Answers for requests that reached no handler (unknown routes, malformed requests) in the error format of
// the service the path belongs to.
httplib::Server::HandlerResponse answerUnhandled(const httplib::Request& request,
                                                 httplib::Response& response) {
    if (!response.body.empty())
        return httplib::Server::HandlerResponse::Unhandled;
    const int status = response.status;
    if (status == 404) {
        answerNotFound(request, response);
        return httplib::Server::HandlerResponse::Handled;
    }
    const std::string message =
        "The request could not be served (HTTP status " + std::to_string(status) + ")";
    if (isAccountServicePath(request.path))
        answerAccountError(response, status, message);
    else
        answerContentError(response, status, status >= 500 ? "INTERNAL" : "INVALID_ARGUMENT", message);
    return httplib::Server::HandlerResponse::Handled;
}

} // namespace

void registerServiceRoutes(httplib::Server& http, FirestoreRoutes& firestoreRoutes,
                           AccountRoutes& accountRoutes) {
    http.set_error_handler(httplib::Server::HandlerWithResponse(answerUnhandled));
    firestoreRoutes.registerOn(http);
    accountRoutes.registerOn(http);
    // Requests that may carry a body and reached no route are answered without reading it; the library
    // would otherwise read the whole body first, however large.
    const auto unknownRoute = [](const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader&) {
        answerNotFound(request, response);
    };
    const std::string anyPath = R"([\s\S]*)";
    http.Post(anyPath, unknownRoute);
    http.Put(anyPath, unknownRoute);
    http.Patch(anyPath, unknownRoute);
    http.Delete(anyPath, unknownRoute);
}

} // namespace quillmere::content
