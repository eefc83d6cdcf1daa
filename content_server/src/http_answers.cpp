#include "http_answers.h"

namespace quillmere::content {

void answerJson(httplib::Response& response, int httpStatus, const Json& body) {
    response.status = httpStatus;
    // Texts of a request, which may be any bytes, reach answers through error messages; bytes that are not
    // UTF-8 become U+FFFD so that every answer stays JSON.
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                         "application/json; charset=UTF-8");
}

void answerContentError(httplib::Response& response, int httpStatus, const std::string& status,
                        const std::string& message) {
    answerJson(response, httpStatus,
               Json{{"error", {{"code", httpStatus}, {"message", message}, {"status", status}}}});
}

void answerAccountError(httplib::Response& response, int httpStatus, const std::string& message) {
    const std::string reason = httpStatus == 404 ? "notFound" : "invalid";
    answerJson(response, httpStatus,
               Json{{"error",
                     {{"code", httpStatus},
                      {"message", message},
                      {"errors",
                       Json::array({{{"message", message}, {"domain", "global"}, {"reason", reason}}})}}}});
}

bool isAccountServicePath(const std::string& path) {
    return path.starts_with("/identitytoolkit.googleapis.com/") ||
           path.starts_with("/securetoken.googleapis.com/");
}

} // namespace quillmere::content
