// The local content server's accounts: sign-in, tokens, refresh, password reset, and the ID token that
// every content request needs.

#include "content_server_test_client.h"

#include <QtTest>
#include <thread>

using namespace quillmere::test;

namespace {

// Path of the Users document collection; the content requests below use it to check ID-token
// checking.
constexpr const char* usersPath = "/v1/projects/quillmere-local/databases/(default)/documents/Users";

// Every account refusal is expected to carry the same code in three places: the top-level message,
// the first entry of "errors", and that entry's domain "global". The status and error code must
// both be 400.
void verifyAccountError(const HttpAnswer& answer, const QString& code) {
    QCOMPARE(answer.status, 400);
    const Json& error = answer.body.at("error");
    QCOMPARE(error.at("code"), 400);
    QCOMPARE(qs(error.at("message").get<std::string>()), code);
    QCOMPARE(qs(error.at("errors").at(0).at("message").get<std::string>()), code);
    QCOMPARE(qs(error.at("errors").at(0).at("domain").get<std::string>()), QStringLiteral("global"));
}

// A content request without a valid ID token must answer 401 with error code 401 and status
// "UNAUTHENTICATED".
void verifyUnauthenticated(const HttpAnswer& answer) {
    QCOMPARE(answer.status, 401);
    QCOMPARE(answer.body.at("error").at("code"), 401);
    QCOMPARE(qs(answer.body.at("error").at("status").get<std::string>()), QStringLiteral("UNAUTHENTICATED"));
}

} // namespace

class ContentServerAccountsTest : public QObject {
    Q_OBJECT

private slots:
    void signInAnswersAsTheAccountService() {
        SignedInServer s;
        const auto answer = s.client.signIn("Provider@EXAMPLE.org", SignedInServer::password);
        QCOMPARE(answer.status, 200);
        const Json& body = answer.body;
        QStringList keys;
        for (const auto& [key, value] : body.items())
            keys << qs(key);
        keys.sort();
        QCOMPARE(keys, (QStringList{"displayName", "email", "expiresIn", "idToken", "localId", "refreshToken",
                                    "registered"}));
        QCOMPARE(qs(body["localId"].get<std::string>()), qs(s.providerId));
        QCOMPARE(qs(body["email"].get<std::string>()), QStringLiteral("provider@example.org"));
        QCOMPARE(qs(body["displayName"].get<std::string>()), QStringLiteral("Test Provider"));
        QCOMPARE(body["expiresIn"], "3600");
        QCOMPARE(body["registered"], true);
        QVERIFY(body["idToken"].get<std::string>().size() >= 43);
        // A second sign-in must issue a new ID token, different from the one in the earlier answer
        // held in s.signInAnswer.
        QVERIFY(body["idToken"] != s.signInAnswer["idToken"]);
        QVERIFY(body["refreshToken"] != body["idToken"]);
    }

    // An unknown address gets the same code as a wrong password, so the answer does not reveal
    // which addresses have accounts.
    void signInRefusals_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("no e-mail") << R"({"password":"correct horse battery"})"
                                   << "MISSING_EMAIL";
        QTest::newRow("empty e-mail") << R"({"email":"","password":"correct horse battery"})"
                                      << "MISSING_EMAIL";
        QTest::newRow("not an e-mail") << R"({"email":"provider","password":"x"})"
                                       << "INVALID_EMAIL";
        QTest::newRow("two @") << R"({"email":"a@b@example.org","password":"x"})"
                               << "INVALID_EMAIL";
        QTest::newRow("no password") << R"({"email":"provider@example.org"})"
                                     << "MISSING_PASSWORD";
        QTest::newRow("wrong password") << R"({"email":"provider@example.org","password":"wrong horse"})"
                                        << "INVALID_LOGIN_CREDENTIALS";
        QTest::newRow("unknown e-mail answers like a wrong password")
            << R"({"email":"nobody@example.org","password":"correct horse battery"})"
            << "INVALID_LOGIN_CREDENTIALS";
        QTest::newRow("not JSON") << "{email"
                                  << "INVALID_JSON_PAYLOAD";
    }

    // The body is posted as raw text rather than as parsed JSON, so the "not JSON" row reaches the
    // server malformed.
    void signInRefusals() {
        QFETCH(QString, body);
        QFETCH(QString, code);
        SignedInServer s;
        const auto answer = s.client.post(std::string("/identitytoolkit.googleapis.com/v1/"
                                                      "accounts:signInWithPassword?key=") +
                                              ContentServerClient::apiKey,
                                          body.toStdString());
        verifyAccountError(answer, code);
    }

    // Each of the four account paths gets two rows, one with no key and one with an empty key, for
    // eight rows in all.
    void everyAccountRequestNeedsAnApiKey_data() {
        QTest::addColumn<QString>("path");
        for (const char* path :
             {"/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword",
              "/identitytoolkit.googleapis.com/v1/accounts:sendOobCode",
              "/identitytoolkit.googleapis.com/v1/accounts:lookup", "/securetoken.googleapis.com/v1/token"}) {
            QTest::addRow("%s without key", path) << QString(path);
            QTest::addRow("%s with empty key", path) << QString(path) + "?key=";
        }
    }

    // The body carries the fields both sign-in and password reset read, so each path is refused
    // only for its key. The empty outbox shows that a refused sendOobCode records nothing.
    void everyAccountRequestNeedsAnApiKey() {
        QFETCH(QString, path);
        SignedInServer s;
        const Json body{{"email", SignedInServer::email},
                        {"password", SignedInServer::password},
                        {"requestType", "PASSWORD_RESET"}};
        const auto answer = s.client.post(path.toStdString(), body);
        QCOMPARE(answer.status, 400);
        QVERIFY(answer.body.at("error").at("errors").is_array());
        QVERIFY(s.server.outbox().empty());
    }

    // The follow-up sign-in fails, which shows that the refused signUp created no account.
    void signUpIsForTheOperatorOnly() {
        SignedInServer s;
        const auto answer = s.client.account(
            "signUp",
            Json{{"email", "new@example.org"}, {"password", "secret123"}, {"returnSecureToken", true}});
        verifyAccountError(answer, "ADMIN_ONLY_OPERATION");
        verifyAccountError(s.client.signIn("new@example.org", "secret123"), "INVALID_LOGIN_CREDENTIALS");
    }

    // "REFRESH" and a trailing "ID" are placeholders. The test replaces them with the real refresh
    // and ID tokens, which are only known after sign-in.
    void contentNeedsAValidIdToken_data() {
        QTest::addColumn<QString>("authorization");
        QTest::newRow("none") << "";
        QTest::newRow("unknown token") << "Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
        QTest::newRow("the emulator's admin word") << "Bearer owner";
        QTest::newRow("refresh token in its place") << "REFRESH";
        QTest::newRow("token without scheme") << "ID";
        QTest::newRow("other scheme") << "Basic ID";
    }

    // Tracing the replacements: "REFRESH" becomes "Bearer " plus the refresh token, "ID" becomes
    // the bare ID token, and "Basic ID" becomes "Basic " plus the ID token. Only an "ID" at the
    // very end is replaced; for "Bearer owner" find returns npos, so that row is left alone.
    void contentNeedsAValidIdToken() {
        QFETCH(QString, authorization);
        SignedInServer s;
        const std::string idToken = s.signInAnswer["idToken"];
        const std::string refreshToken = s.signInAnswer["refreshToken"];
        std::string header = authorization.toStdString();
        if (header == "REFRESH")
            header = "Bearer " + refreshToken;
        if (const auto at = header.find("ID"); at != std::string::npos && at + 2 == header.size())
            header.replace(at, 2, idToken);

        // A raw httplib client is used so the Authorization header is exactly the row's header, or
        // absent when the row is empty.
        httplib::Client raw("127.0.0.1", s.server.port());
        httplib::Headers headers;
        if (!header.empty())
            headers.emplace("Authorization", header);
        const auto listed = raw.Get(usersPath, headers);
        // The result converts to false when the request failed to complete, so this separates a
        // transport failure from a refusal.
        QVERIFY(listed);
        QCOMPARE(listed->status, 401);
        verifyUnauthenticated({listed->status, Json::parse(listed->body)});
        const auto created = raw.Post(usersPath, headers, R"({"fields":{}})", "application/json");
        QCOMPARE(created->status, 401);

        // Listing again with the client's valid token shows only the provider's document, so the
        // refused POST created nothing.
        QCOMPARE(documentIds(s.client.get(usersPath).body), QStringList{qs(s.providerId)});
    }

    // The ID-token lifetime is set to one second. Sleeping 1200 ms then puts the token past its
    // expiry before the next request.
    void idTokensExpireAndRefreshGivesANewOne() {
        quillmere::content::ServerSettings settings;
        settings.idTokenLifetime = std::chrono::seconds(1);
        SignedInServer s(settings);
        QCOMPARE(s.signInAnswer["expiresIn"], "1");
        QCOMPARE(s.client.get(usersPath).status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        verifyUnauthenticated(s.client.get(usersPath));

        const std::string refreshToken = s.signInAnswer["refreshToken"];
        const auto refreshed = s.client.refresh(refreshToken);
        QCOMPARE(refreshed.status, 200);
        QStringList keys;
        for (const auto& [key, value] : refreshed.body.items())
            keys << qs(key);
        keys.sort();
        // The refresh answer uses different key names from sign-in, such as "id_token" and
        // "expires_in". Its "expires_in" follows the configured one-second lifetime.
        QCOMPARE(keys, (QStringList{"expires_in", "id_token", "project_id", "refresh_token", "token_type",
                                    "user_id"}));
        QCOMPARE(refreshed.body["expires_in"], "1");
        QCOMPARE(refreshed.body["token_type"], "Bearer");
        QCOMPARE(qs(refreshed.body["user_id"].get<std::string>()), qs(s.providerId));
        // Refreshing hands back the same refresh token and issues only a new ID token.
        QCOMPARE(refreshed.body["refresh_token"], refreshToken);

        s.client.setIdToken(refreshed.body["id_token"]);
        QCOMPARE(s.client.get(usersPath).status, 200);
    }

    // "=ID" and a trailing "=R" are placeholders for the real ID and refresh tokens.
    void refreshRefusals_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown token") << "grant_type=refresh_token&refresh_token=nope"
                                       << "INVALID_REFRESH_TOKEN";
        QTest::newRow("no token") << "grant_type=refresh_token"
                                  << "MISSING_REFRESH_TOKEN";
        QTest::newRow("ID token in its place") << "grant_type=refresh_token&refresh_token=ID"
                                               << "INVALID_REFRESH_TOKEN";
        QTest::newRow("other grant") << "grant_type=password&refresh_token=R"
                                     << "INVALID_GRANT_TYPE";
        QTest::newRow("no grant") << "refresh_token=R"
                                  << "MISSING_GRANT_TYPE";
    }

    // The replacement starts at at + 1 to keep the "=". For example,
    // "grant_type=password&refresh_token=R" becomes "...refresh_token=" plus the real refresh
    // token, so that row is refused for its grant type alone. "=R" is replaced only at the end of
    // the form.
    void refreshRefusals() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        SignedInServer s;
        std::string body = form.toStdString();
        if (const auto at = body.find("=ID"); at != std::string::npos)
            body.replace(at + 1, 2, s.signInAnswer["idToken"].get<std::string>());
        if (const auto at = body.find("=R"); at != std::string::npos && at + 2 == body.size())
            body.replace(at + 1, 1, s.signInAnswer["refreshToken"].get<std::string>());
        verifyAccountError(s.client.post(std::string("/securetoken.googleapis.com/v1/token?key=") +
                                             ContentServerClient::apiKey,
                                         body, "application/x-www-form-urlencoded"),
                           code);
    }

    // Setting a new password must invalidate the ID token and the refresh token issued before it,
    // as well as the old password.
    void newPasswordRevokesEveryToken() {
        SignedInServer s;
        const std::string refreshToken = s.signInAnswer["refreshToken"];
        s.server.setPassword(SignedInServer::email, "a new password");

        verifyUnauthenticated(s.client.get(usersPath));
        verifyAccountError(s.client.refresh(refreshToken), "INVALID_REFRESH_TOKEN");
        verifyAccountError(s.client.signIn(SignedInServer::email, SignedInServer::password),
                           "INVALID_LOGIN_CREDENTIALS");
        QCOMPARE(s.client.signIn(SignedInServer::email, "a new password").status, 200);
    }

    // A disabled account answers "USER_DISABLED" only to the correct password; a wrong password
    // still gets "INVALID_LOGIN_CREDENTIALS". Re-enabling the account allows sign-in again.
    void disabledAccountCannotSignInOrRefresh() {
        SignedInServer s;
        const std::string refreshToken = s.signInAnswer["refreshToken"];
        s.server.setProviderDisabled(SignedInServer::email, true);
        verifyAccountError(s.client.signIn(SignedInServer::email, SignedInServer::password), "USER_DISABLED");
        verifyAccountError(s.client.signIn(SignedInServer::email, "wrong horse"),
                           "INVALID_LOGIN_CREDENTIALS");
        verifyAccountError(s.client.refresh(refreshToken), "INVALID_REFRESH_TOKEN");
        verifyUnauthenticated(s.client.get(usersPath));

        s.server.setProviderDisabled(SignedInServer::email, false);
        QCOMPARE(s.client.signIn(SignedInServer::email, SignedInServer::password).status, 200);
    }

    // The answer echoes the address exactly as sent, in upper case, while the single outbox entry
    // holds it in lower case with a non-empty creation time.
    void passwordResetIsRecordedInTheOutbox() {
        SignedInServer s;
        const auto answer = s.client.account(
            "sendOobCode", Json{{"requestType", "PASSWORD_RESET"}, {"email", "PROVIDER@example.org"}});
        QCOMPARE(answer.status, 200);
        QCOMPARE(qs(answer.body), QStringLiteral(R"({"email":"PROVIDER@example.org"})"));
        const auto outbox = s.server.outbox();
        QCOMPARE(outbox.size(), std::size_t{1});
        QCOMPARE(qs(outbox[0].email), QStringLiteral("provider@example.org"));
        QCOMPARE(qs(outbox[0].requestType), QStringLiteral("PASSWORD_RESET"));
        QVERIFY(!outbox[0].createdAt.empty());
    }

    // Unlike sign-in, a reset for an unknown address answers "EMAIL_NOT_FOUND" rather than hiding
    // that the account does not exist.
    void passwordResetRefusals_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown address") << R"({"requestType":"PASSWORD_RESET","email":"nobody@example.org"})"
                                         << "EMAIL_NOT_FOUND";
        QTest::newRow("no address") << R"({"requestType":"PASSWORD_RESET"})"
                                    << "MISSING_EMAIL";
        QTest::newRow("not an address") << R"({"requestType":"PASSWORD_RESET","email":"nobody"})"
                                        << "INVALID_EMAIL";
        QTest::newRow("no request type") << R"({"email":"provider@example.org"})"
                                         << "MISSING_REQ_TYPE";
    }

    // Each refusal must leave the outbox empty, so no reset is recorded for a rejected request.
    void passwordResetRefusals() {
        QFETCH(QString, body);
        QFETCH(QString, code);
        SignedInServer s;
        verifyAccountError(s.client.account("sendOobCode", Json::parse(body.toStdString())), code);
        QVERIFY(s.server.outbox().empty());
    }

    // The lookup takes the ID token in the request body rather than in a header. An unknown token
    // there answers "INVALID_ID_TOKEN".
    void lookupNamesTheSignedInAccount() {
        SignedInServer s;
        const auto answer = s.client.account("lookup", Json{{"idToken", s.signInAnswer["idToken"]}});
        QCOMPARE(answer.status, 200);
        const Json& user = answer.body.at("users").at(0);
        QCOMPARE(qs(user["localId"].get<std::string>()), qs(s.providerId));
        QCOMPARE(qs(user["email"].get<std::string>()), QStringLiteral("provider@example.org"));
        QCOMPARE(qs(user["displayName"].get<std::string>()), QStringLiteral("Test Provider"));
        verifyAccountError(s.client.account("lookup", Json{{"idToken", "nope"}}), "INVALID_ID_TOKEN");
    }

    // An account method the server does not offer answers 404 with an "errors" array, not the 400
    // used for refusals.
    void unknownAccountMethodIsNotFound() {
        SignedInServer s;
        const auto answer = s.client.account("delete", Json::object());
        QCOMPARE(answer.status, 404);
        QCOMPARE(answer.body.at("error").at("code"), 404);
        QVERIFY(answer.body.at("error").at("errors").is_array());
    }
};

QTEST_GUILESS_MAIN(ContentServerAccountsTest)
#include "content_server_accounts_test.moc"
