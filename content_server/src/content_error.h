#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace quillmere::content {

// A refusal of a content request, answered as {"error":{"code","message","status"}}.
class ContentError : public std::runtime_error {
public:
    ContentError(int httpStatus, std::string status, const std::string& message)
        : std::runtime_error(message)
        , m_httpStatus(httpStatus)
        , m_status(std::move(status)) {}

    int httpStatus() const { return m_httpStatus; }
    const std::string& status() const { return m_status; }

    static ContentError invalidArgument(const std::string& message) {
        return {400, "INVALID_ARGUMENT", message};
    }
    static ContentError failedPrecondition(const std::string& message) {
        return {400, "FAILED_PRECONDITION", message};
    }
    static ContentError unauthenticated(const std::string& message) {
        return {401, "UNAUTHENTICATED", message};
    }
    static ContentError notFound(const std::string& message) { return {404, "NOT_FOUND", message}; }
    static ContentError alreadyExists(const std::string& message) { return {409, "ALREADY_EXISTS", message}; }

private:
    int m_httpStatus;
    std::string m_status;
};

// A refusal of an account request, answered as {"error":{"code","message","errors":[…]}} where the message
// is the service's error code, optionally followed by " : " and a detail.
class AccountError : public std::runtime_error {
public:
    explicit AccountError(const std::string& code, int httpStatus = 400)
        : std::runtime_error(code)
        , m_httpStatus(httpStatus) {}

    int httpStatus() const { return m_httpStatus; }

private:
    int m_httpStatus;
};

} // namespace quillmere::content
