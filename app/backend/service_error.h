#pragma once

#include <QString>
#include <stdexcept>

namespace quillmere {

// A failure answered by (or on the way to) one of the cloud services. Carries the service's own status
// text ("NOT_FOUND", "INVALID_LOGIN_CREDENTIALS", ...) and message so callers can decide what to show.
class ServiceError : public std::runtime_error {
public:
    ServiceError(int httpStatus, QString status, QString message);

    // 0 when no HTTP answer arrived (connection refused, timeout, ...).
    int httpStatus() const { return m_httpStatus; }
    const QString& status() const { return m_status; }
    const QString& message() const { return m_message; }

private:
    int m_httpStatus;
    QString m_status;
    QString m_message;
};

// Content store (Firestore REST) failures.
class StoreError : public ServiceError {
public:
    using ServiceError::ServiceError;
};

// Account service (Identity Toolkit / secure token) failures. status() holds the error code text of the
// service ("EMAIL_NOT_FOUND"); message() the detail after " : " when the service sent one.
class AccountError : public ServiceError {
public:
    using ServiceError::ServiceError;
};

// The token service refused to renew the session (the refresh token was revoked by a new password, the
// account was disabled or deleted, ...): only a new sign-in helps. Unlike a network failure, retrying cannot.
class SessionEndedError : public AccountError {
public:
    explicit SessionEndedError(const AccountError& refusal)
        : AccountError(refusal.httpStatus(), refusal.status(), refusal.message()) {}
};

// A stored record whose fields do not have the shape its record type requires.
class RecordFormatError : public std::runtime_error {
public:
    RecordFormatError(const QString& collection, const QString& documentId, const QString& field,
                      const QString& problem);

    const QString& field() const { return m_field; }

private:
    QString m_field;
};

} // namespace quillmere
