/*
 * Signs e-mail/password accounts in and out against the account service, keeps the session's
 * tokens in memory, and hands callers an ID token that is renewed through the secure token
 * endpoint when it nears expiry. Every request goes through post, which adds the API key, runs the
 * exchange and turns network failures and non-2xx answers into AccountError. The free decoders
 * then turn accepted JSON maps into AccountTokens. idToken calls refresh, which lets concurrent
 * callers share one requestFreshIdToken task held in m_refreshInFlight. A sign-in or sign-out
 * replaces m_session and drops that task, and a refresh whose refresh token no longer matches the
 * session's leaves the session untouched.
 */
#include "backend/account_client.h"

#include "backend/answer_json.h"
#include "backend/http_exchange.h"
#include "backend/service_error.h"
#include "helpers/log_categories.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringList>
#include <exception>

namespace quillmere {

using nlohmann::json;

namespace {

// An ID token this close to its expiry is refreshed before use, so it cannot run out on the way.
constexpr qint64 refreshMarginSeconds = 60;
// Used when an answer gives no usable lifetime: 3600 seconds is one hour, so with the 60-second
// margin such a token is renewed after about 59 minutes.
constexpr qint64 defaultLifetimeSeconds = 3600;

// Gives an empty text when the key is missing or holds a non-string such as a number or null;
// callers treat empty as absent.
QString textOf(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

// The service sends its lifetimes as decimal texts ("3600"); a number is accepted too. A lifetime that is
// missing, unreadable or not positive counts as the service's usual hour: a token that seemed already
// expired would be refreshed before every request.
qint64 lifetimeSeconds(const json& object, const char* key) {
    const auto found = object.find(key);
    qint64 seconds = 0;
    if (found != object.end() && found->is_number_integer()) {
        // Beyond 64 bits a number comes out negative, and so counts as unreadable.
        seconds = found->get<qint64>();
    } else {
        bool valid = false;
        seconds = textOf(object, key).toLongLong(&valid);
        // toLongLong reports failure through valid, and this reset sends an unreadable text to the
        // default below whatever value the failed conversion returned.
        if (!valid)
            seconds = 0;
    }
    // Examples: "3600" and 3600 both give 3600, while "abc", "0", "-5" or a missing key reach this
    // line as 0 or less and give 3600.
    return seconds > 0 ? seconds : defaultLifetimeSeconds;
}

// The token service's refusals of the refresh token itself: revoked (a new password), the account disabled or
// deleted, a token it does not know. A new sign-in is the only way on.
bool endsTheSession(const AccountError& refusal) {
    static const QStringList endingCodes{
        QStringLiteral("TOKEN_EXPIRED"),         QStringLiteral("USER_DISABLED"),
        QStringLiteral("USER_NOT_FOUND"),        QStringLiteral("INVALID_REFRESH_TOKEN"),
        QStringLiteral("MISSING_REFRESH_TOKEN"), QStringLiteral("INVALID_GRANT_TYPE")};
    // post throws with status 0 for a network failure, which says nothing about the refresh token,
    // so such a failure never ends the session. Only a listed code that came with an HTTP answer
    // does.
    return refusal.httpStatus() != 0 && endingCodes.contains(refusal.status());
}

} // namespace

AccountError decodeAccountRefusal(int httpStatus, const QByteArray& body) {
    const json parsed = parseAnswerJson<json>(body);
    QString text;
    if (parsed.is_object() && parsed.contains("error") && parsed["error"].is_object()) {
        text = textOf(parsed["error"], "message");
    }
    // No error map or no message text, such as HTTP 503 with an HTML body: the status is made from
    // the code, "HTTP_503".
    if (text.isEmpty()) {
        return AccountError(httpStatus, QStringLiteral("HTTP_%1").arg(httpStatus),
                            QStringLiteral("The account service answered HTTP %1").arg(httpStatus));
    }
    // Example: "WEAK_PASSWORD : Password should be at least 6 characters" splits into the status
    // "WEAK_PASSWORD" and the detail after it; the +3 skips the three characters of the separator.
    const qsizetype separator = text.indexOf(QStringLiteral(" : "));
    if (separator < 0) {
        // A message without the separator, such as "TOKEN_EXPIRED", serves as both status and
        // message, which lets endsTheSession match it.
        return AccountError(httpStatus, text.trimmed(), text.trimmed());
    }
    return AccountError(httpStatus, text.left(separator).trimmed(), text.mid(separator + 3).trimmed());
}

json decodeAccountAnswer(int httpStatus, const QByteArray& body) {
    // A refused request is thrown here, so a caller never receives a map from a non-2xx answer.
    if (httpStatus < 200 || httpStatus >= 300) {
        throw decodeAccountRefusal(httpStatus, body);
    }
    json parsed = parseAnswerJson<json>(body);
    // A discarded parse (not JSON, or nested too deep), a JSON array and a scalar all end here,
    // reported with the HTTP status the service gave.
    if (!parsed.is_object()) {
        throw AccountError(
            httpStatus, QStringLiteral("INVALID_RESPONSE"),
            QStringLiteral("The account service answered with something that is not a JSON map"));
    }
    return parsed;
}

AccountTokens decodeSignInAnswer(const json& answer) {
    AccountTokens tokens;
    tokens.localId = textOf(answer, "localId");
    tokens.email = textOf(answer, "email");
    tokens.idToken = textOf(answer, "idToken");
    tokens.refreshToken = textOf(answer, "refreshToken");
    tokens.lifetimeSeconds = lifetimeSeconds(answer, "expiresIn");
    // Both tokens are required: without a refresh token the session could never be renewed, and
    // isSignedIn would report it as signed out.
    if (tokens.idToken.isEmpty() || tokens.refreshToken.isEmpty()) {
        throw AccountError(200, QStringLiteral("INVALID_RESPONSE"),
                           QStringLiteral("The account service answered a sign-in without tokens"));
    }
    return tokens;
}

AccountTokens decodeRefreshAnswer(const json& answer) {
    AccountTokens tokens;
    tokens.idToken = textOf(answer, "id_token");
    tokens.refreshToken = textOf(answer, "refresh_token");
    tokens.lifetimeSeconds = lifetimeSeconds(answer, "expires_in");
    // Only the ID token is required; a missing refresh token leaves the session's current one in
    // place.
    if (tokens.idToken.isEmpty()) {
        throw AccountError(200, QStringLiteral("INVALID_RESPONSE"),
                           QStringLiteral("The token service answered without an ID token"));
    }
    return tokens;
}

AccountClient::AccountClient(QNetworkAccessManager& network, ServiceEndpoints endpoints, QObject* parent,
                             ExchangeLimits limits)
    : QObject(parent)
    , m_network(network)
    , m_endpoints(std::move(endpoints))
    , m_limits(limits) {}

QCoro::Task<void> AccountClient::signInWithPassword(const QString& email, const QString& password) {
    const json request = {
        {"email", email.toStdString()}, {"password", password.toStdString()}, {"returnSecureToken", true}};
    const json answer = co_await post(identityToolkitMethod(QStringLiteral("signInWithPassword")),
                                      "application/json", QByteArray::fromStdString(request.dump()));

    const AccountTokens tokens = decodeSignInAnswer(answer);
    Session session;
    session.localId = tokens.localId;
    session.email = tokens.email;
    session.idToken = tokens.idToken;
    session.refreshToken = tokens.refreshToken;
    // The expiry is counted from when the answer was read, not from when the service issued the
    // token, so it can run later than the service's own expiry by the duration of the request.
    session.idTokenExpiry = QDateTime::currentDateTimeUtc().addSecs(tokens.lifetimeSeconds);
    m_session = std::move(session);
    // A refresh still under way belongs to the previous session.
    m_refreshInFlight.reset();
    qCInfo(logAuth) << "Signed in";
}

// Dropping m_refreshInFlight does not stop that task. Callers already awaiting it hold their own
// copy, and requestFreshIdToken finds the session gone and leaves it so.
void AccountClient::signOut() {
    m_session.reset();
    m_refreshInFlight.reset();
    qCInfo(logAuth) << "Signed out";
}

QCoro::Task<void> AccountClient::sendPasswordResetEmail(const QString& email) {
    const json request = {{"requestType", "PASSWORD_RESET"}, {"email", email.toStdString()}};
    co_await post(identityToolkitMethod(QStringLiteral("sendOobCode")), "application/json",
                  QByteArray::fromStdString(request.dump()));
    qCInfo(logAuth) << "Password-reset e-mail requested";
}

bool AccountClient::isSignedIn() const {
    // decodeSignInAnswer throws on an empty refresh token, and a refresh never replaces it with an
    // empty one, so a stored session normally passes this test.
    return m_session && !m_session->refreshToken.isEmpty();
}

QString AccountClient::signedInLocalId() const {
    return m_session ? m_session->localId : QString();
}

QString AccountClient::signedInEmail() const {
    return m_session ? m_session->email : QString();
}

QCoro::Task<QString> AccountClient::idToken(bool forceRefresh) {
    if (!m_session) {
        co_return QString();
    }
    // secsTo turns negative once the expiry has passed, so an expired token is refreshed too.
    // Example: 45 seconds left is below 60 and triggers a refresh.
    const bool expiresSoon =
        QDateTime::currentDateTimeUtc().secsTo(m_session->idTokenExpiry) < refreshMarginSeconds;
    if (forceRefresh || expiresSoon) {
        co_await refresh();
    }
    // The session is read again after the await. A sign-out during the refresh gives an empty
    // text, and a new sign-in gives the new session's token.
    co_return m_session ? m_session->idToken : QString();
}

QCoro::Task<void> AccountClient::refresh() {
    // The first caller creates the task, and later callers arriving before it is cleared await the
    // same task instead of sending their own request.
    if (!m_refreshInFlight) {
        m_refreshInFlight = std::make_shared<QCoro::Task<void>>(requestFreshIdToken());
    }
    // Each caller keeps the shared task alive until it has read the outcome.
    const std::shared_ptr<QCoro::Task<void>> inFlight = m_refreshInFlight;
    // The failure is held rather than left to propagate, so that the clearing below runs after a
    // failure as well as after a success.
    std::exception_ptr failure;
    try {
        co_await *inFlight;
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the task this caller awaited is cleared. A sign-in may have reset it and a newer
    // refresh may have taken its place, and that newer task must stay for its own callers.
    if (m_refreshInFlight == inFlight) {
        m_refreshInFlight.reset();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> AccountClient::requestFreshIdToken() {
    if (!m_session) {
        co_return;
    }
    // Kept as a copy so that the outcome can be matched against the session that asked for it,
    // even if m_session changes during the request.
    const QString refreshToken = m_session->refreshToken;
    // The token is percent-encoded because the body is a form; any "&" or "=" in it would
    // otherwise split the fields.
    const QByteArray form = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    QUrl url = m_endpoints.secureToken;
    url.setPath(url.path() + QStringLiteral("/token"));
    json answer;
    try {
        answer = co_await post(url, "application/x-www-form-urlencoded", form);
    } catch (const AccountError& refusal) {
        // The refusal is rethrown unchanged when it does not end the session, or when the session
        // was signed out or replaced meanwhile, so a dead token of an old session cannot sign out
        // a new one.
        if (!endsTheSession(refusal) || !m_session || m_session->refreshToken != refreshToken) {
            throw;
        }
        // The refresh token is dead: forget it, so that no further request tries it again.
        m_session.reset();
        qCInfo(logAuth).noquote() << "The session cannot be renewed:" << refusal.status();
        emit sessionEnded();
        throw SessionEndedError(refusal);
    }

    // A sign-out or a new sign-in while the request was under way wins over its answer.
    if (!m_session || m_session->refreshToken != refreshToken) {
        co_return;
    }
    const AccountTokens tokens = decodeRefreshAnswer(answer);
    m_session->idToken = tokens.idToken;
    if (!tokens.refreshToken.isEmpty()) {
        m_session->refreshToken = tokens.refreshToken;
    }
    m_session->idTokenExpiry = QDateTime::currentDateTimeUtc().addSecs(tokens.lifetimeSeconds);
    qCDebug(logAuth) << "ID token refreshed";
}

// The URL is taken by value, so the key is appended to this copy only.
QCoro::Task<json> AccountClient::post(QUrl url, QByteArray contentType, QByteArray body) {
    if (!m_endpoints.apiKey.isEmpty()) {
        appendQueryItem(url, QStringLiteral("key"), m_endpoints.apiKey);
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    qCDebug(logAuth).noquote() << "POST" << url.path();
    const HttpAnswer answer = co_await exchange(m_network, request, "POST", body, m_limits);

    if (!answer.answered()) {
        QString detail = answer.networkErrorText;
        if (!m_endpoints.apiKey.isEmpty()) {
            // Every occurrence of the key in the error text is masked before the text is logged or
            // thrown.
            detail.replace(m_endpoints.apiKey, QStringLiteral("<key>"));
        }
        qCWarning(logAuth).noquote() << "Account service unreachable:" << detail;
        throw AccountError(0, QStringLiteral("NETWORK_REQUEST_FAILED"), detail);
    }
    if (answer.httpStatus < 200 || answer.httpStatus >= 300) {
        AccountError error = decodeAccountRefusal(answer.httpStatus, answer.body);
        qCInfo(logAuth).noquote() << "Account service refused the request:" << error.status();
        throw error;
    }
    co_return decodeAccountAnswer(answer.httpStatus, answer.body);
}

QUrl AccountClient::identityToolkitMethod(const QString& method) const {
    QUrl url = m_endpoints.identityToolkit;
    // Example: an identityToolkit path "/v1" and the method "signInWithPassword" give the path
    // "/v1/accounts:signInWithPassword".
    url.setPath(url.path() + QStringLiteral("/accounts:") + method);
    return url;
}

} // namespace quillmere
