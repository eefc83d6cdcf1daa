#include "account_routes.h"
#include "account_service.h"
#include "content_database.h"
#include "content_transfer.h"
#include "document_service.h"
#include "firestore_routes.h"
#include "http_answers.h"
#include "json_text.h"
#include "outbox_table.h"
#include "provider_administration.h"
#include "secrets.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <httplib.h>
#include <quillmere/content_server.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace quillmere::content {

namespace {

constexpr std::size_t maximumRequestBytes = 10 * 1024 * 1024;

// One request per connection: an idle kept-alive connection would hold a worker thread, and stop() would
// wait for it to time out. A client that connects has this long to send its request.
constexpr time_t requestWaitSeconds = 1;

// Answers for requests that reached no handler (unknown routes, oversized bodies) in the error format of
// the service the path belongs to.
httplib::Server::HandlerResponse answerUnhandled(const httplib::Request& request,
                                                 httplib::Response& response) {
    if (!response.body.empty())
        return httplib::Server::HandlerResponse::Unhandled;
    int status = response.status;
    std::string message = "No such method or resource";
    std::string statusText = "NOT_FOUND";
    if (status == 413) {
        status = 400;
        message =
            "Request payload size exceeds the limit: " + std::to_string(maximumRequestBytes) + " bytes.";
        statusText = "INVALID_ARGUMENT";
    } else if (status != 404) {
        message = "The request could not be served (HTTP status " + std::to_string(status) + ")";
        statusText = status >= 500 ? "INTERNAL" : "INVALID_ARGUMENT";
    }
    if (isAccountServicePath(request.path))
        answerAccountError(response, status, status == 404 ? "NOT_FOUND" : message);
    else
        answerContentError(response, status, statusText, message);
    return httplib::Server::HandlerResponse::Handled;
}

} // namespace

struct ContentServer::Impl {
    Impl(const std::filesystem::path& databaseFile, ServerSettings serverSettings)
        : settings(std::move(serverSettings))
        , database(databaseFile, settings.storeAccess)
        , documents(database, settings.projectId)
        , accounts(database, settings.idTokenLifetime)
        , administration(database)
        , firestoreRoutes(documents, accounts, settings.projectId)
        , accountRoutes(accounts, settings.projectId) {}

    ServerSettings settings;
    ContentDatabase database;
    DocumentService documents;
    AccountService accounts;
    ProviderAdministration administration;
    FirestoreRoutes firestoreRoutes;
    AccountRoutes accountRoutes;

    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    std::atomic<bool> listenerEnded{false};
    int port = 0;
};

ContentServer::ContentServer(const std::filesystem::path& databaseFile, ServerSettings settings) {
    initialiseSodium();
    m_impl = std::make_unique<Impl>(databaseFile, std::move(settings));
}

ContentServer::~ContentServer() {
    stop();
}

int ContentServer::start() {
    if (m_impl->http)
        return m_impl->port;
    auto http = std::make_unique<httplib::Server>();
    http->set_payload_max_length(maximumRequestBytes);
    http->set_keep_alive_max_count(1);
    http->set_keep_alive_timeout(requestWaitSeconds);
    http->set_error_handler(httplib::Server::HandlerWithResponse(answerUnhandled));
    m_impl->firestoreRoutes.registerOn(*http);
    m_impl->accountRoutes.registerOn(*http);

    // SO_REUSEADDR alone: a restarted server may take over a port whose old connections linger, but a second
    // server cannot share a port with a running one and split its clients between two databases.
    http->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    const auto& host = m_impl->settings.host;
    const int requested = m_impl->settings.port;
    errno = 0;
    const int port = requested == 0 ? http->bind_to_any_port(host)
                                    : (http->bind_to_port(host, requested) ? requested : -1);
    if (port <= 0) {
        const bool inUse = errno == EADDRINUSE;
        throw std::runtime_error(
            "Cannot listen on " + host + ":" + std::to_string(requested) +
            (inUse ? ": the port is already in use (is another server running on it?)" : ""));
    }

    m_impl->listenerEnded = false;
    m_impl->listener = std::thread([server = http.get(), ended = &m_impl->listenerEnded] {
        server->listen_after_bind();
        *ended = true;
    });
    // stop() is only effective once the server runs, so do not return before it does.
    while (!http->is_running() && !m_impl->listenerEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_impl->http = std::move(http);
    m_impl->port = port;
    if (m_impl->listenerEnded) {
        stop();
        throw std::runtime_error("The server stopped as it started on " + host + ":" + std::to_string(port));
    }
    return port;
}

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
    return "http://" + (isIpv6 ? "[" + host + "]" : host) + ":" + std::to_string(m_impl->port);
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

std::vector<OutboxEntry> ContentServer::outbox() const {
    return m_impl->database.read([](SqliteConnection& c) { return OutboxTable(c).entries(); });
}

} // namespace quillmere::content
