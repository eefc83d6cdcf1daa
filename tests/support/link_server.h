#pragma once

#include <QString>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quillmere::test {

// A loopback web server with the answers a link check meets: a page, 204, 404, redirects, a large file and
// one that never answers in time. Serves on its own thread until destroyed.
class LinkServer {
public:
    static constexpr std::size_t largeFileSize = 200u * 1024u * 1024u;
    static constexpr std::size_t smallFileSize = 1024u;

    LinkServer() {
        m_server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>ok</body></html>", "text/html");
        });
        m_server.Get("/small", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(smallFileSize, 'x'), "application/octet-stream");
        });
        m_server.Get("/no-content",
                     [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/ok", 302);
        });
        m_server.Get("/redirect-to-missing", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/missing", 301);
        });
        m_server.Get("/large", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                largeFileSize, "video/mp4",
                [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    static const std::vector<char> block(64 * 1024, '\0');
                    // Each call sends at most one 64 KiB block and never past the declared size;
                    // at offset largeFileSize - 1000 with a large length it sends 1000 bytes.
                    const std::size_t count = std::min({length, block.size(), largeFileSize - offset});
                    if (!sink.write(block.data(), count)) {
                        return false;
                    }
                    // Only bytes the sink accepted are counted, so a client that abandons the
                    // download early leaves this total below largeFileSize.
                    m_largeBytesSent += count;
                    return true;
                });
        });
        // "/delay/MS": answers 200 after MS milliseconds, counting how many such requests run at once.
        m_server.Get(R"(/delay/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            const int running = ++m_delayedRunning;
            int peak = m_delayedPeak;
            // Raises the peak to this request's count unless another thread already recorded a
            // higher one; a failed exchange reloads peak and retries.
            while (running > peak && !m_delayedPeak.compare_exchange_weak(peak, running)) {
            }
            // The route pattern admits only digits, so the stoi input is always numeric.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(request.matches[1].str())));
            --m_delayedRunning;
            response.set_content("late but fine", "text/plain");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            // The stop flag lets the destructor end this wait within about 20 ms instead of 30 s.
            while (!m_stopping && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            response.set_content("late", "text/plain");
        });
        // Asking for any port lets parallel test runs each get their own server.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            throw std::runtime_error("the link server cannot bind a loopback port");
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the thread waiting for ever.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~LinkServer() {
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }

    LinkServer(const LinkServer&) = delete;
    LinkServer& operator=(const LinkServer&) = delete;

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }
    std::size_t largeBytesSent() const { return m_largeBytesSent; }
    // The most "/delay/MS" requests that were under way at one time.
    int delayedPeak() const { return m_delayedPeak; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::size_t> m_largeBytesSent{0};
    std::atomic<int> m_delayedRunning{0};
    std::atomic<int> m_delayedPeak{0};
};

} // namespace quillmere::test
