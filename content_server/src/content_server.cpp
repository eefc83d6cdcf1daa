/*
 * Builds the server's components over one database and runs an HTTP or HTTPS listener for them on
 * a background thread. Impl owns the settings, the database, the document and account services,
 * provider administration and both route sets, each built from members declared before it. start()
 * chooses TLS when either certificate or key file is set, refuses plain HTTP off loopback unless
 * allowed, registers the routes, binds, launches the listener thread and waits until it runs.
 * stop() halts it, joins the thread and clears it, so start() can be called again. Administration,
 * import, export, outbox and provider count go straight to the services and database whether or
 * not a listener runs.
 */
#include "account_routes.h"
#include "account_service.h"
#include "account_table.h"
#include "content_database.h"
#include "content_transfer.h"
#include "document_service.h"
#include "firestore_routes.h"
#include "http_server.h"
#include "json_text.h"
#include "outbox_table.h"
#include "provider_administration.h"
#include "request_body.h"
#include "secrets.h"
#include "service_routes.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <quillmere/content_server.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace quillmere::content {

namespace {

// A request's head and the framing of a chunked body come on top of the body's own limit.
constexpr std::size_t requestHeadRoom = 1024 * 1024;

// TLS counts as requested when either file is set, so a half-configured pair reaches
// createTlsServer and is refused there instead of quietly serving plain HTTP.
bool usesTls(const ServerSettings& settings) {
    return !settings.tlsCertificateFile.empty() || !settings.tlsKeyFile.empty();
}

// The HTTPS server holds each connection to the idle time of ConnectionLimits and to the size limit, but
// not to the total request time, which only the plain server's connection stream enforces.
std::unique_ptr<httplib::Server> createTlsServer(const ServerSettings& settings,
                                                 const ConnectionLimits& limits) {
    // Both files are required; one without the other is an error, not a fallback.
    if (settings.tlsCertificateFile.empty() || settings.tlsKeyFile.empty())
        throw std::runtime_error("TLS needs both a certificate file and a key file");
    const std::string certificate = settings.tlsCertificateFile.string();
    const std::string key = settings.tlsKeyFile.string();
    auto server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
    if (!server->is_valid())
        throw std::runtime_error("Cannot serve TLS with the certificate " + certificate + " and the key " +
                                 key +
                                 ": unreadable, not PEM, or a key that does not belong to the certificate");
    // Handshakes older than TLS 1.2 are refused.
    SSL_CTX_set_min_proto_version(server->ssl_context(), TLS1_2_VERSION);
    // new_task_queue is the factory httplib calls for its task queue, so the HTTPS server runs its
    // requests on the pool createWorkerPool builds.
    server->new_task_queue = createWorkerPool;
    const auto idle = std::chrono::duration_cast<std::chrono::microseconds>(limits.idleTime);
    // Timeouts are passed as whole seconds plus the remaining microseconds. For example, an idle
    // time of 2.5 s is 2500000 µs, which becomes (2, 500000).
    server->set_read_timeout(idle.count() / 1000000, idle.count() % 1000000);
    server->set_write_timeout(idle.count() / 1000000, idle.count() % 1000000);
    // A keep-alive count of 1 closes each connection after its first response, so no connection
    // serves more than one request.
    server->set_keep_alive_max_count(1);
    server->set_payload_max_length(limits.maximumBytes);
    return server;
}

} // namespace

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost")
        return true;
    in_addr ipv4{};
    if (inet_pton(AF_INET, host.c_str(), &ipv4) == 1)
        return (ntohl(ipv4.s_addr) >> 24) == 127;
    in6_addr ipv6{};
    return inet_pton(AF_INET6, host.c_str(), &ipv6) == 1 && IN6_IS_ADDR_LOOPBACK(&ipv6);
}

// Members are constructed in declaration order, which the initialiser list follows. settings comes
// first because the others read it, database precedes the services that hold a reference to it,
// and the services precede the routes that hold them. Reordering the fields would hand out
// references to members not yet constructed.
struct ContentServer::Impl {
    Impl(const std::filesystem::path& databaseFile, ServerSettings serverSettings)
        : settings(std::move(serverSettings))
        , database(databaseFile, settings.storeAccess)
        , documents(database, settings.projectId)
        , accounts(database, settings.idTokenLifetime)
        , administration(database)
        , firestoreRoutes(documents, accounts, settings.projectId)
        , accountRoutes(accounts, settings.projectId, settings.attemptLimits) {}

    ServerSettings settings;
    ContentDatabase database;
    DocumentService documents;
    AccountService accounts;
    ProviderAdministration administration;
    FirestoreRoutes firestoreRoutes;
    AccountRoutes accountRoutes;

    // Null while stopped; isRunning, the early return in start and stop all test it.
    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    // Written by the listener thread when listen_after_bind returns and read by start while it
    // waits, hence atomic.
    std::atomic<bool> listenerEnded{false};
    int port = 0;
};

ContentServer::ContentServer(const std::filesystem::path& databaseFile, ServerSettings settings) {
    // Sodium is initialised before any component is built.
    initialiseSodium();
    m_impl = std::make_unique<Impl>(databaseFile, std::move(settings));
}

// stop joins the listener thread; destroying a still-joinable std::thread would call
// std::terminate.
ContentServer::~ContentServer() {
    stop();
}

// A second start on a running server returns its port without binding again.
int ContentServer::start() {
    if (m_impl->http)
        return m_impl->port;
    ConnectionLimits limits;
    limits.requestTime = m_impl->settings.requestTime;
    // The body limit plus 1 MiB of room for the request head and chunk framing.
    limits.maximumBytes = maximumRequestBytes + requestHeadRoom;
    const auto& host = m_impl->settings.host;
    const bool tls = usesTls(m_impl->settings);
    // Without TLS only loopback hosts are served, unless the settings explicitly allow an insecure
    // network.
    if (!tls && !m_impl->settings.allowInsecureNetwork && !isLoopbackHost(host))
        throw std::runtime_error("Refusing to serve " + host +
                                 " without TLS: passwords and tokens would cross the network in clear");
    std::unique_ptr<httplib::Server> http =
        tls ? createTlsServer(m_impl->settings, limits) : std::make_unique<HttpServer>(limits);
    registerServiceRoutes(*http, m_impl->firestoreRoutes, m_impl->accountRoutes);

    // SO_REUSEADDR alone: a restarted server may take over a port whose old connections linger, but a second
    // server cannot share a port with a running one and split its clients between two databases.
    http->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    const int requested = m_impl->settings.port;
    // Cleared so that after a failed bind errno holds only that bind's error, and an EADDRINUSE
    // left by an earlier call is not reported as a busy port.
    errno = 0;
    // Port 0 asks for any free port and yields the one chosen; a named port yields itself on
    // success or -1 on failure. Either way, failure shows as a port of 0 or less.
    const int port = requested == 0 ? http->bind_to_any_port(host)
                                    : (http->bind_to_port(host, requested) ? requested : -1);
    if (port <= 0) {
        const bool inUse = errno == EADDRINUSE;
        throw std::runtime_error(
            "Cannot listen on " + host + ":" + std::to_string(requested) +
            (inUse ? ": the port is already in use (is another server running on it?)" : ""));
    }

    // Reset because a previous run's thread left it true.
    m_impl->listenerEnded = false;
    // The thread keeps a raw pointer to the server. Moving the unique_ptr into m_impl below keeps
    // the object's address, and stop frees the server only after joining this thread.
    m_impl->listener = std::thread([server = http.get(), ended = &m_impl->listenerEnded] {
        server->listen_after_bind();
        *ended = true;
    });
    // stop() is only effective once the server runs, so do not return before it does. That takes a thread's
    // start, far less than the shortest sleep: the app starts its server on the way to its first frame.
    while (!http->is_running() && !m_impl->listenerEnded)
        std::this_thread::yield();
    // Stored before the check below so that stop() sees a server and joins the thread that has
    // already ended.
    m_impl->http = std::move(http);
    m_impl->port = port;
    // The listener returned before it was ever seen running, so listening failed after the bind
    // succeeded.
    if (m_impl->listenerEnded) {
        stop();
        throw std::runtime_error("The server stopped as it started on " + host + ":" + std::to_string(port));
    }
    return port;
}

// Stopping a stopped server does nothing. The server is freed only after join, once
// listen_after_bind has returned, so the thread never uses a deleted server.
void ContentServer::stop() {
    if (!m_impl->http)
        return;
    m_impl->http->stop();
    m_impl->listener.join();
    m_impl->http.reset();
    m_impl->port = 0;
}

bool ContentServer::isRunning() const {
    return m_impl->http != nullptr;
}

std::string ContentServer::origin() const {
    const auto& host = m_impl->settings.host;
    const bool isIpv6 = host.find(':') != std::string::npos;
    const char* scheme = usesTls(m_impl->settings) ? "https://" : "http://";
    return scheme + (isIpv6 ? "[" + host + "]" : host) + ":" + std::to_string(m_impl->port);
}

int ContentServer::port() const {
    return m_impl->port;
}

void ContentServer::setMaximumPageSize(int size) {
    m_impl->documents.setMaximumPageSize(size);
}

std::string ContentServer::addProvider(const std::string& email, const std::string& displayName,
                                       const std::string& password) {
    return m_impl->administration.addProvider(email, displayName, password);
}

void ContentServer::setPassword(const std::string& email, const std::string& password) {
    m_impl->administration.setPassword(email, password);
}

void ContentServer::setProviderDisabled(const std::string& email, bool disabled) {
    m_impl->administration.setDisabled(email, disabled);
}

void ContentServer::importJson(const nlohmann::ordered_json& content) {
    importContent(m_impl->database, content);
}

nlohmann::ordered_json ContentServer::exportJson() const {
    return exportContent(m_impl->database);
}

// Reads the whole file as bytes. Inserting an empty stream buffer sets failbit on text, so an
// empty file is reported as unreadable, just like a missing one. Parse errors are rethrown as
// invalid_argument prefixed with the path.
nlohmann::ordered_json readContentFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    if (!stream || !text)
        throw std::invalid_argument("Cannot read " + file.string());
    try {
        return parseJsonText(text.str());
    } catch (const JsonTextError& error) {
        throw std::invalid_argument(file.string() + ": " + error.what());
    }
}

// The outbox and the provider count are each read in their own snapshot.
std::vector<OutboxEntry> ContentServer::outbox() const {
    return m_impl->database.read([](SqliteConnection& c) { return OutboxTable(c).entries(); });
}

std::size_t ContentServer::providerCount() const {
    return static_cast<std::size_t>(
        m_impl->database.read([](SqliteConnection& c) { return AccountTable(c).count(); }));
}

} // namespace quillmere::content
