#pragma once

// Helpers of the local content server's tests: a client that speaks HTTP to the server the way the app's
// clients do, and a fresh server with one signed-in provider.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <quillmere/content_server.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace quillmere::test {

using Json = nlohmann::ordered_json;

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

inline QString qs(const Json& json) {
    return QString::fromStdString(json.dump());
}

struct HttpAnswer {
    int status = 0;
    // Null when the body is not JSON.
    Json body;
};

class ContentServerClient {
public:
    // The project of a server with the default settings.
    static constexpr const char* documentsPath = "/v1/projects/quillmere-local/databases/(default)/documents";
    static constexpr const char* apiKey = "test-api-key";

    explicit ContentServerClient(int port)
        : m_client("127.0.0.1", port) {}

    void setIdToken(std::string token) { m_idToken = std::move(token); }

    HttpAnswer get(const std::string& path) { return answerOf(m_client.Get(path.c_str(), headers())); }
    HttpAnswer post(const std::string& path, const std::string& body,
                    const std::string& contentType = "application/json") {
        return answerOf(m_client.Post(path.c_str(), headers(), body, contentType.c_str()));
    }
    HttpAnswer post(const std::string& path, const Json& body) { return post(path, body.dump()); }
    HttpAnswer patch(const std::string& path, const Json& body) {
        return answerOf(m_client.Patch(path.c_str(), headers(), body.dump(), "application/json"));
    }
    HttpAnswer remove(const std::string& path) { return answerOf(m_client.Delete(path.c_str(), headers())); }

    // Paths below the documents root.
    HttpAnswer getDocument(const std::string& rest) { return get(documentsPath + rest); }
    HttpAnswer createDocument(const std::string& collection, const Json& fields, const std::string& id = {}) {
        return post(std::string(documentsPath) + "/" + collection + (id.empty() ? "" : "?documentId=" + id),
                    Json{{"fields", fields}});
    }
    HttpAnswer runQuery(const Json& structuredQuery) {
        return post(std::string(documentsPath) + ":runQuery", Json{{"structuredQuery", structuredQuery}});
    }

    HttpAnswer account(const std::string& method, const Json& body) {
        return post("/identitytoolkit.googleapis.com/v1/accounts:" + method + "?key=" + apiKey, body);
    }
    HttpAnswer signIn(const std::string& email, const std::string& password) {
        return account("signInWithPassword",
                       Json{{"email", email}, {"password", password}, {"returnSecureToken", true}});
    }
    HttpAnswer refresh(const std::string& refreshToken) {
        return post(std::string("/securetoken.googleapis.com/v1/token?key=") + apiKey,
                    "grant_type=refresh_token&refresh_token=" + refreshToken,
                    "application/x-www-form-urlencoded");
    }

private:
    httplib::Headers headers() const {
        if (m_idToken.empty())
            return {};
        return {{"Authorization", "Bearer " + m_idToken}};
    }

    static HttpAnswer answerOf(const httplib::Result& result) {
        if (!result)
            throw std::runtime_error("no answer from the content server: " +
                                     httplib::to_string(result.error()));
        Json body = Json::parse(result->body, nullptr, false);
        return {result->status, body.is_discarded() ? Json() : std::move(body)};
    }

    httplib::Client m_client;
    std::string m_idToken;
};

// A fresh in-memory server on loopback with one provider account, and a client signed in as it.
class SignedInServer {
public:
    static constexpr const char* email = "provider@example.org";
    static constexpr const char* name = "Test Provider";
    static constexpr const char* password = "correct horse battery";

    explicit SignedInServer(content::ServerSettings settings = {})
        : server(":memory:", std::move(settings))
        , providerId(server.addProvider(email, name, password))
        , client(server.start()) {
        const auto answer = client.signIn(email, password);
        if (answer.status != 200)
            throw std::runtime_error("the provider could not sign in: " + answer.body.dump());
        signInAnswer = answer.body;
        client.setIdToken(signInAnswer.at("idToken").get<std::string>());
    }

    content::ContentServer server;
    std::string providerId;
    ContentServerClient client;
    // The answer of the provider's sign-in.
    Json signInAnswer;
};

inline Json stringValue(const std::string& text) {
    return Json{{"stringValue", text}};
}

// The ids of the documents of a runQuery answer or a listing, in the order given.
inline QStringList documentIds(const Json& answer) {
    QStringList ids;
    const Json& documents = answer.is_array() ? answer : answer.value("documents", Json::array());
    for (const auto& entry : documents) {
        const Json& document = answer.is_array() ? entry.value("document", Json()) : entry;
        if (document.is_null())
            continue;
        const auto name = document.at("name").get<std::string>();
        ids << qs(name.substr(name.rfind('/') + 1));
    }
    return ids;
}

inline const QString tool = QStringLiteral(QUILLMERE_CONTENT_SERVER_TOOL);

struct ToolRun {
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

// Runs the command-line tool to its end (at most a minute); exit code -1 when it did not end normally.
// `program` runs the tool through another program first (e.g. to drop privileges).
inline ToolRun runTool(const QStringList& arguments, const QByteArray& input = {},
                       const QString& workingDirectory = {}, const QStringList& program = {}) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    if (program.isEmpty())
        process.start(tool, arguments);
    else
        process.start(program.front(), program.mid(1) + QStringList{tool} + arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace quillmere::test
