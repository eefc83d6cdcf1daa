/*
 * Builds the readable what() texts for the service and record exceptions.
 */
#include "backend/service_error.h"

namespace quillmere {

// what() reads like "404 NOT_FOUND: message".
ServiceError::ServiceError(int httpStatus, QString status, QString message)
    : std::runtime_error(QStringLiteral("%1 %2: %3").arg(httpStatus).arg(status, message).toStdString())
    , m_httpStatus(httpStatus)
    , m_status(std::move(status))
    , m_message(std::move(message)) {}

// Only the field is kept for callers to read; the collection and the id appear only in the
// message.
RecordFormatError::RecordFormatError(const QString& collection, const QString& documentId,
                                     const QString& field, const QString& problem)
    : std::runtime_error(QStringLiteral("Stored record %1/%2 cannot be read: field \"%3\" %4")
                             .arg(collection, documentId, field, problem)
                             .toStdString())
    , m_field(field) {}

} // namespace quillmere
