#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <algorithm>

namespace quillmere::test {

// Network access for tests that must see which requests the app sends, and in which order, or that must
// make particular requests fail. Everything else goes through unchanged.
class RecordingNetworkAccessManager final : public QNetworkAccessManager {
public:
    struct SentRequest {
        QByteArray verb;
        QUrl url;
        // The last two path segments, "Lessons/l1"; for a method call only the last, "documents:runQuery".
        QString target() const {
            const QString last = url.path().section(u'/', -1);
            return last.contains(u':') ? last : url.path().section(u'/', -2);
        }
    };

    const QList<SentRequest>& sent() const { return m_sent; }
    void clearSent() { m_sent.clear(); }

    // "DELETE" -> ["Units/u1", "Documents/d1", ...]
    QStringList targetsOf(const QByteArray& verb) const {
        QStringList targets;
        for (const SentRequest& request : m_sent) {
            if (request.verb == verb) {
                targets.append(request.target());
            }
        }
        return targets;
    }

    // Requests whose path ends with `pathEnd` meet a refused connection instead.
    void refuseRequestsTo(const QString& pathEnd) { m_refused.append(pathEnd); }
    // The next `count` requests that carry an ID token carry one the server cannot know.
    void spoilIdTokens(int count) { m_tokensToSpoil = count; }

    // True when every reply created so far has finished and been released.
    bool idle() const {
        return std::all_of(m_replies.cbegin(), m_replies.cend(), [](const QPointer<QNetworkReply>& reply) {
            return reply.isNull() || reply->isFinished();
        });
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& original,
                                 QIODevice* outgoingData) override {
        QNetworkRequest request(original);
        m_sent.append({verbOf(operation, request), request.url()});
        for (const QString& pathEnd : m_refused) {
            if (request.url().path().endsWith(pathEnd)) {
                QUrl closed = request.url();
                closed.setHost(QStringLiteral("127.0.0.1"));
                closed.setPort(closedPort());
                request.setUrl(closed);
            }
        }
        if (m_tokensToSpoil > 0 && request.hasRawHeader("Authorization")) {
            --m_tokensToSpoil;
            request.setRawHeader("Authorization", "Bearer spoilt-token");
        }
        QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
        m_replies.append(reply);
        return reply;
    }

private:
    static QByteArray verbOf(Operation operation, const QNetworkRequest& request) {
        switch (operation) {
        case GetOperation:
            return "GET";
        case PostOperation:
            return "POST";
        case PutOperation:
            return "PUT";
        case DeleteOperation:
            return "DELETE";
        case HeadOperation:
            return "HEAD";
        default:
            return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        }
    }

    // A loopback port that was free a moment ago, so connecting to it is refused.
    int closedPort() {
        if (m_closedPort == 0) {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost);
            m_closedPort = probe.serverPort();
        }
        return m_closedPort;
    }

    QList<SentRequest> m_sent;
    QList<QPointer<QNetworkReply>> m_replies;
    QStringList m_refused;
    int m_tokensToSpoil = 0;
    int m_closedPort = 0;
};

} // namespace quillmere::test
