#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quillmere::content {

class ContentDatabase;

struct OutboxEntry {
    std::int64_t id = 0;
    std::string requestType; // "PASSWORD_RESET"
    std::string email;
    std::string createdAt; // RFC 3339
};

// How a content server opens its database file.
enum class StoreAccess {
    // Creates a missing file (readable by its owner only) and its missing folders (likewise).
    CreateIfMissing,
    // The file must already be a content store.
    ExistingOnly,
    // As ExistingOnly, and nothing is ever written to the file: for tools that only read.
    ReadOnly,
};

// How many sign-in attempts that failed, and how many password-reset requests, one address and one account
// may make in one window; past that the account service answers TOO_MANY_ATTEMPTS_TRY_LATER until the
// window ends. Sign-ins and reset requests are counted apart.
struct AttemptLimits {
    std::size_t perAccount = 5;
    std::size_t perAddress = 20;
    std::chrono::milliseconds window{60000};
};

struct ServerSettings {
    std::string host = "127.0.0.1";
    // 0 picks a free port.
    int port = 0;
    // The project id of document names and request paths; requests naming another project are refused
    // (NOT_FOUND).
    std::string projectId = "quillmere-local";
    std::chrono::seconds idTokenLifetime{3600};
    // A client has this long to send a request, head and body; a slower one is cut off.
    std::chrono::milliseconds requestTime{10000};
    StoreAccess storeAccess = StoreAccess::CreateIfMissing;
    AttemptLimits attemptLimits;
    // PEM files; when both are given the server speaks HTTPS only.
    std::filesystem::path tlsCertificateFile;
    std::filesystem::path tlsKeyFile;
    // Without TLS, only a loopback address is served unless this says that passwords and tokens may cross
    // the network in clear.
    bool allowInsecureNetwork = false;
};

// The local content server: the subsets of the content store's and the account service's REST protocols
// that the app speaks, over one SQLite database, on threads of its own.
class ContentServer {
public:
    // Opens (and creates or migrates) the database, as settings.storeAccess allows, after SQLite's quick
    // check. ":memory:" keeps everything in memory. Throws std::runtime_error for a missing file (unless it
    // may be created), a file that is not a content store ("FILE is not a content store") or a damaged one
    // ("the content store FILE is damaged: …"), leaving the file as it was.
    explicit ContentServer(const std::filesystem::path& databaseFile, ServerSettings settings = {});
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Starts listening; returns the bound port. Throws std::runtime_error when the address cannot be bound,
    // a port already in use included: two servers never share a port; when the TLS certificate or key
    // cannot be used; and for an address other than loopback without TLS, unless allowInsecureNetwork.
    int start();
    // Stops listening and waits for the worker threads. Safe to call twice.
    void stop();
    bool isRunning() const;
    // "http://127.0.0.1:PORT", or "https://…" with TLS.
    std::string origin() const;
    int port() const;

    // Caps the documents of one listing page (10000 unless set), as the content store may answer fewer
    // documents than asked for and continue with a page token. For tests of clients that must follow page
    // tokens. Throws std::invalid_argument below 1. Takes effect for the next request.
    void setMaximumPageSize(int size);

    // Administration, also used by the command-line tool and by tests.
    // Creates the account and its "Users" record (id = the account's local id); returns that id.
    // Administration misuse (an e-mail address already taken or unknown, a password of fewer than 6
    // characters, content in the wrong format) throws std::invalid_argument.
    std::string addProvider(const std::string& email, const std::string& displayName,
                            const std::string& password);
    // Also revokes the account's tokens.
    void setPassword(const std::string& email, const std::string& password);
    // A disabled account cannot sign in; disabling revokes its tokens.
    void setProviderDisabled(const std::string& email, bool disabled);
    // {"collections":{"Curricula":[{"id":"…","fields":{typed values}} or {"id":"…","data":{plain values}}]}}
    // Replaces documents with the same id; all or nothing. Key order is kept, hence ordered_json.
    void importJson(const nlohmann::ordered_json& content);
    // Every document with "fields", collections and documents by id. Accounts are not exported.
    nlohmann::ordered_json exportJson() const;
    // Oldest first.
    std::vector<OutboxEntry> outbox() const;
    // Provider accounts, disabled ones included: none means nobody can sign in yet.
    std::size_t providerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Whether `host` names this machine only (127.0.0.0/8, ::1, "localhost").
bool isLoopbackHost(const std::string& host);

// Reads a file in the import format (see ContentServer::importJson) keeping the order of its members, in
// time linear in its size. Throws std::invalid_argument when it cannot be read or is not JSON; a name given
// twice in one object counts as not JSON, since one of its values would be lost.
nlohmann::ordered_json readContentFile(const std::filesystem::path& file);

} // namespace quillmere::content
