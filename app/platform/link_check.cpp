#include "platform/link_check.h"

#include "helpers/log_categories.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcoronetworkreply.h>

namespace quillmere {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// What the signal handlers learnt while the reply was under way.
struct CheckProgress {
    std::optional<int> finalStatus;
    bool timedOut = false;
};

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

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

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(network.get(QNetworkRequest(url)));
    QNetworkReply* const pending = reply.get();
    const auto progress = std::make_shared<CheckProgress>();

    // A redirect is not the final answer (the client may follow it); any other status is, and the body is
    // of no interest.
    const auto stopOnFinalStatus = [pending, progress] {
        const QVariant status = pending->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (progress->finalStatus || !status.isValid() || isRedirect(status.toInt())) {
            return;
        }
        progress->finalStatus = status.toInt();
        pending->abort();
    };
    QObject::connect(pending, &QNetworkReply::metaDataChanged, pending, stopOnFinalStatus);
    QObject::connect(pending, &QNetworkReply::readyRead, pending, stopOnFinalStatus);
    QTimer::singleShot(timeLimit, pending, [pending, progress] {
        progress->timedOut = true;
        pending->abort();
    });

    co_await pending;

    if (progress->finalStatus) {
        co_return *progress->finalStatus == 200;
    }
    if (progress->timedOut) {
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
