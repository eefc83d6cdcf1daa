#include "backend/http_exchange.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace quillmere {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace

QCoro::Task<HttpAnswer> exchange(QNetworkAccessManager& network, QNetworkRequest request, QByteArray verb,
                                 QByteArray body) {
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(serviceTransferTimeout).count()));
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network.sendCustomRequest(request, verb, body));
    co_await reply.get();

    HttpAnswer answer;
    answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.networkError = reply->error();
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
