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

// How long a request may wait on a server: `silence` without a byte arriving, `total` for the whole answer
// (a server trickling bytes would otherwise hold a request for as long as it likes). A request past either
// limit fails as a network failure.
struct ExchangeLimits {
    std::chrono::milliseconds silence;
    std::chrono::milliseconds total;
};

// The content store: listings may be long, so a whole answer gets twice the silence limit.
inline constexpr ExchangeLimits contentServiceLimits{std::chrono::seconds(30), std::chrono::seconds(60)};
// The account service answers with a few hundred bytes: a provider signing in learns within 10 s that the
// service cannot be reached.
inline constexpr ExchangeLimits accountServiceLimits{std::chrono::seconds(10), std::chrono::seconds(10)};

// What came back from one request: the HTTP status (0 when no answer arrived), the transport error and the
// body.
struct HttpAnswer {
    int httpStatus = 0;
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    QString networkErrorText;
    QByteArray body;

    bool answered() const { return httpStatus != 0; }
};

// Sends `verb` (GET, POST, PATCH, DELETE) with `body` and waits for the whole answer on the event loop,
// within `limits`.
QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                 QByteArray body = {}, ExchangeLimits limits = contentServiceLimits);

// Ends every request still running on `network` as cancelled, so each coroutine awaiting one finishes with
// a network failure. The owner of `network` calls it while the clients are still alive: a reply destroyed
// unfinished would never resume its coroutine.
void cancelUnfinishedRequests(QNetworkAccessManager& network);

// Appends key=value to the query, percent-encoding everything but unreserved characters (so that "+", "&",
// "=" and "`" in the value arrive as themselves).
void appendQueryItem(QUrl& url, const QString& key, const QString& value);

} // namespace quillmere
