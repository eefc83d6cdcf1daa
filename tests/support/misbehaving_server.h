#pragma once

#include <QString>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace quillmere::test {

// A loopback server that answers every request to any path with one kind of misbehaviour a hostile or
// broken service could show. Serves on its own thread until destroyed.
class MisbehavingServer {
public:
    enum class Answer {
        // 200 with arrays nested `nestingDepth` deep.
        DeepNesting,
        // 200 whose body arrives one byte every `trickleInterval`, for up to 30 s.
        Trickle,
        // An empty listing page whose next page token goes round: A, then B, then A again.
        CyclingPageTokens,
    };
    static constexpr std::size_t nestingDepth = 200000;
    static constexpr std::chrono::milliseconds trickleInterval{100};

    explicit MisbehavingServer(Answer answer)
        : m_answer(answer) {
        const auto respond = [this](const httplib::Request& request, httplib::Response& response) {
            ++m_requests;
            if (m_answer == Answer::CyclingPageTokens) {
                const bool onA = request.get_param_value("pageToken") == "A";
                response.set_content(onA ? R"({"nextPageToken":"B"})" : R"({"nextPageToken":"A"})",
                                     "application/json");
                return;
            }
            if (m_answer == Answer::DeepNesting) {
                response.set_content(std::string(nestingDepth, '[') + std::string(nestingDepth, ']'),
                                     "application/json");
                return;
            }
            response.set_chunked_content_provider(
                "application/json", [this](std::size_t, httplib::DataSink& sink) {
                    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                    while (!m_stopping && std::chrono::steady_clock::now() < giveUp) {
                        if (!sink.write(" ", 1)) {
                            return false;
                        }
                        std::this_thread::sleep_for(trickleInterval);
                    }
                    sink.done();
                    return true;
                });
        };
        m_server.Get(".*", respond);
        m_server.Post(".*", respond);
        m_server.Patch(".*", respond);
        m_server.Delete(".*", respond);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) {
            throw std::runtime_error("the misbehaving server cannot bind a loopback port");
        }
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and leave the thread waiting for ever.
        while (!m_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ~MisbehavingServer() {
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }

    MisbehavingServer(const MisbehavingServer&) = delete;
    MisbehavingServer& operator=(const MisbehavingServer&) = delete;

    QUrl origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    int requests() const { return m_requests; }

private:
    const Answer m_answer;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_requests{0};
};

} // namespace quillmere::test
