#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkRequest;

namespace quillmere {

// A request to one of the services gives up after this much silence, so a dead server fails the operation
// instead of leaving it pending for ever.
inline constexpr std::chrono::seconds serviceTransferTimeout{30};

// What came back from one request: the HTTP status (0 when no answer arrived), the transport error and the
// body.
struct HttpAnswer {
    int httpStatus = 0;
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    QString networkErrorText;
    QByteArray body;

    bool answered() const { return httpStatus != 0; }
};

// Sends `verb` (GET, POST, PATCH, DELETE) with `body` and waits for the whole answer on the event loop.
QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                 QByteArray body = {});

// Appends key=value to the query, percent-encoding everything but unreserved characters (so that "+", "&",
// "=" and "`" in the value arrive as themselves).
void appendQueryItem(QUrl& url, const QString& key, const QString& value);

} // namespace quillmere
