#include "backend/http_exchange.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <qcoro/qcoronetworkreply.h>
#include <vector>

namespace quillmere {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

std::vector<QPointer<QNetworkReply>> findReplies(const QNetworkAccessManager& network) {
    const QList<QNetworkReply*> replies = network.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return {replies.begin(), replies.end()};
}

} // namespace

QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                 QByteArray body, ExchangeLimits limits) {
    request.setTransferTimeout(static_cast<int>(limits.silence.count()));
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network.sendCustomRequest(request, verb, body));
    QElapsedTimer elapsed;
    elapsed.start();
    // The timer belongs to the reply, so it goes with it.
    QTimer::singleShot(limits.total, reply.get(), &QNetworkReply::abort);
    co_await reply.get();

    HttpAnswer answer;
    answer.networkError = reply->error();
    // A cut-off answer counts as none, even where its head had arrived.
    if (answer.networkError == QNetworkReply::OperationCanceledError ||
        answer.networkError == QNetworkReply::TimeoutError) {
        answer.networkErrorText = elapsed.elapsed() >= limits.total.count()
                                      ? QStringLiteral("No complete answer within %1 ms")
                                            .arg(static_cast<qint64>(limits.total.count()))
                                      : reply->errorString();
        co_return answer;
    }
    answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.networkErrorText = reply->errorString();
    // Qt refuses a certificate that does not verify; say so plainly, as the cause is the server's set-up.
    if (answer.networkError == QNetworkReply::SslHandshakeFailedError)
        answer.networkErrorText =
            QStringLiteral("The server's TLS certificate was refused (%1); a server with a "
                           "self-signed certificate needs its CA file named by "
                           "QUILLMERE_CONTENT_SERVER_CA")
                .arg(answer.networkErrorText);
    answer.body = reply->readAll();
    co_return answer;
}

void cancelUnfinishedRequests(QNetworkAccessManager& network) {
    // Aborting resumes the awaiting coroutine at once, and what it does next may end other replies.
    for (const QPointer<QNetworkReply>& reply : findReplies(network)) {
        if (reply && reply->isRunning())
            reply->abort();
    }
}

void appendQueryItem(QUrl& url, const QString& key, const QString& value) {
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) {
        query += u'&';
    }
    query += QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'=' +
             QString::fromLatin1(QUrl::toPercentEncoding(value));
    url.setQuery(query, QUrl::StrictMode);
}

} // namespace quillmere
