// The local content server's handling of one request, from its head to its answer, as a connection hands it
// to the HTTP library: route, token, project, query string, body. Runs in process over an in-memory store
// holding one provider and a little content, without sockets.
//
// An input is a request without the protocol version, with lines ending in "\n":
//     PATCH /v1/projects/quillmere-local/databases/(default)/documents/Units/u1?updateMask.fieldPaths=name
//     Authorization: Bearer $ID_TOKEN
//
//     {"fields": {"name": {"stringValue": "Unit"}}}
// "$ID_TOKEN" and "$REFRESH_TOKEN" stand for valid tokens of the provider. A Content-Length is added when
// the input gives none. The server must answer every request, and never with an internal error.
#include "account_routes.h"
#include "account_service.h"
#include "content_database.h"
#include "content_transfer.h"
#include "document_service.h"
#include "firestore_routes.h"
#include "provider_administration.h"
#include "secrets.h"
#include "service_routes.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <httplib.h>
#include <iostream>
#include <string>
#include <string_view>

using namespace quillmere::content;

namespace {

const std::string projectId = "quillmere-local";

// Content for the requests to find, read, change and delete.
const char* const seedContent = R"json({"collections": {
    "Curricula": [{"id": "c1", "data": {"name": "Grade 1", "grade": "1st Grade", "type": "Main",
                   "objectives": ["Know the feasts"], "units": ["u1"], "color": "#ff8800"}},
                  {"id": "c2", "data": {"name": "Grade 2", "grade": "2nd Grade", "objectives": [], "units": []}}],
    "Units": [{"id": "u1", "data": {"name": "Unit 1", "curriculumId": "c1", "lessons": ["l1"], "number": 1}}],
    "Lessons": [{"id": "l1", "data": {"name": "Lesson 1", "unitId": "u1", "prep": {"prayer": "Our Father"}}}],
    "Documents": [{"id": "d1", "data": {"name": "Picture", "refType": "curriculum", "refId": "c1",
                   "link": "https://example.org/p.png", "docStatus": "checked"}}],
    "AppVersion": [{"id": "v", "data": {"version": "1.2.15"}}]}})json";

// Gives the request-processing of the HTTP library, which its connections run, an in-memory stream.
class InProcessServer final : public httplib::Server {
public:
    std::string answer(const std::string& request) {
        httplib::detail::BufferStream stream;
        stream.write(request.data(), request.size());
        bool closed = false;
        process_request(stream, true, closed, nullptr);
        return stream.get_buffer().substr(request.size());
    }
};

struct Harness {
    Harness()
        : database(":memory:", StoreAccess::CreateIfMissing)
        , documents(database, projectId)
        , accounts(database, std::chrono::hours(24 * 365))
        , firestoreRoutes(documents, accounts, projectId)
        , accountRoutes(accounts, projectId, AttemptLimits{}) {
        initialiseSodium();
        ProviderAdministration(database).addProvider("provider@example.org", "Provider", "a-password");
        importContent(database, Json::parse(seedContent));
        seed = exportContent(database);
        const SignInResult signedIn = accounts.signInWithPassword("provider@example.org", "a-password");
        idToken = signedIn.idToken;
        refreshToken = signedIn.refreshToken;
        registerServiceRoutes(server, firestoreRoutes, accountRoutes);
    }

    // Every input starts from the same content.
    void restoreContent() {
        database.write([](SqliteConnection& connection) {
            connection.execute("DELETE FROM field_index; DELETE FROM documents; DELETE FROM outbox;");
        });
        importContent(database, seed);
    }

    ContentDatabase database;
    DocumentService documents;
    AccountService accounts;
    FirestoreRoutes firestoreRoutes;
    AccountRoutes accountRoutes;
    InProcessServer server;
    Json seed;
    std::string idToken;
    std::string refreshToken;
};

void replaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The input as an HTTP/1.1 request.
std::string httpRequest(std::string input) {
    const auto headEnd = input.find("\n\n");
    const std::string body = headEnd == std::string::npos ? std::string() : input.substr(headEnd + 2);
    const std::string head = input.substr(0, headEnd);
    std::string request;
    bool hasLength = false;
    std::size_t lineStart = 0;
    for (bool first = true; lineStart <= head.size(); first = false) {
        auto lineEnd = head.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = head.size();
        std::string line = head.substr(lineStart, lineEnd - lineStart);
        std::erase(line, '\r');
        lineStart = lineEnd + 1;
        if (first) {
            request += line + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            continue;
        }
        hasLength = hasLength || startsWithNoCase(line, "content-length:");
        request += line + "\r\n";
    }
    if (!hasLength)
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    std::string input(reinterpret_cast<const char*>(data), size);
    replaceAll(input, "$ID_TOKEN", harness.idToken);
    replaceAll(input, "$REFRESH_TOKEN", harness.refreshToken);
    const std::string request = httpRequest(std::move(input));
    const std::string answer = harness.server.answer(request);
    if (answer.starts_with("HTTP/1.1 500")) {
        std::cerr << "internal error answering:\n" << request << "\n---\n" << answer << '\n';
        std::abort();
    }
    // A refused request changes nothing, and a read nothing of the content.
    if (answer.starts_with("HTTP/1.1 2") && !request.starts_with("GET "))
        harness.restoreContent();
    return 0;
}
