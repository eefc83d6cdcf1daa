#include "platform/link_check.h"

#include "helpers/log_categories.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorosignal.h>

namespace quillmere {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

constexpr qint64 linkCheckReadBuffer = 64 * 1024;

bool isRedirect(int status) {
    return status >= 300 && status < 400;
}

} // namespace

QCoro::Task<bool> checkLink(QNetworkAccessManager& network, QString link,
                            std::chrono::milliseconds timeLimit) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(url)) {
        qCDebug(logLinks) << "Not a web address; link counts as broken";
        co_return false;
    }

    // Dropping a reply that is still running ends its transfer, so the body of a large file is never
    // fetched once the status is known.
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network.get(QNetworkRequest(url)));
    QNetworkReply* const pending = reply.get();
    // The body is never read: a small buffer makes the transfer stall instead of filling memory until the
    // reply is dropped.
    pending->setReadBufferSize(linkCheckReadBuffer);

    // Fires once the answer is settled: the final status is known, the reply has finished, or time is up.
    auto* const settled = new QTimer(pending);
    settled->setSingleShot(true);
    const auto settleNow = [settled] {
        settled->start(0);
    };

    // A redirect is not the final answer (the client may follow it); any other status is.
    const auto finalStatus = std::make_shared<std::optional<int>>();
    const auto noteFinalStatus = [pending, finalStatus, settleNow] {
        const QVariant status = pending->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (*finalStatus || !status.isValid() || isRedirect(status.toInt())) {
            return;
        }
        *finalStatus = status.toInt();
        // Stop the transfer at once. A reply that already carries an HTTP error must not be aborted (Qt
        // warns about a second error); it stalls on the small buffer until it is dropped.
        if (pending->error() == QNetworkReply::NoError) {
            pending->abort();
        }
        settleNow();
    };
    QObject::connect(pending, &QNetworkReply::metaDataChanged, settled, noteFinalStatus);
    QObject::connect(pending, &QNetworkReply::readyRead, settled, noteFinalStatus);
    QObject::connect(pending, &QNetworkReply::finished, settled, settleNow);
    settled->start(timeLimit);

    co_await qCoro(settled, &QTimer::timeout);

    if (*finalStatus) {
        co_return **finalStatus == 200;
    }
    if (!pending->isFinished()) {
        qCInfo(logLinks) << "Link check gave up after" << timeLimit.count() << "ms";
        co_return false;
    }
    if (pending->error() != QNetworkReply::NoError) {
        qCDebug(logLinks) << "Link check failed:" << pending->error();
        co_return false;
    }
    // A redirect that was not followed ends here.
    co_return pending->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

} // namespace quillmere
