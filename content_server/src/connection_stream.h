#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <httplib.h>
#include <string>

namespace quillmere::content {

// What one connection may take of the server.
struct ConnectionLimits {
    // To receive the whole request, head and body: a client sending a byte now and then cannot hold a
    // worker for longer.
    std::chrono::milliseconds requestTime{10000};
    // Without any byte arriving, or any byte leaving while answering.
    std::chrono::milliseconds idleTime{5000};
    // Bytes read from the connection in all: the request body's limit and room for its head and framing.
    std::size_t maximumBytes = 0;
};

// A connection's socket as the HTTP library reads and writes it, held to ConnectionLimits. Every wait is
// cut short once the server stops listening, so stopping never waits for a slow client.
class ConnectionStream final : public httplib::Stream {
public:
    ConnectionStream(socket_t socket, const ConnectionLimits& limits,
                     const std::atomic<socket_t>& listeningSocket);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* buffer, std::size_t size) override;
    ssize_t write(const char* data, std::size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

    // Half-closes the connection and reads what the client still sends, up to a bound, before closing it:
    // closing with unread data would reset the connection and could destroy the answer before the client
    // reads it.
    void closeGracefully();

private:
    using Clock = std::chrono::steady_clock;

    // Waits until the socket is ready for `events`; false on timeout, deadline or stop.
    bool waitFor(short events, Clock::time_point deadline) const;

    socket_t m_socket;
    ConnectionLimits m_limits;
    const std::atomic<socket_t>& m_listeningSocket;
    Clock::time_point m_requestDeadline;
    // Received but not yet read: m_buffer[m_bufferStart, m_bufferEnd).
    std::array<char, 4096> m_buffer{};
    std::size_t m_bufferStart = 0;
    std::size_t m_bufferEnd = 0;
    std::size_t m_bytesRead = 0;
};

} // namespace quillmere::content
