/*
 * Implements the HTTP library's Stream over a raw socket, holding each connection to a
 * whole-request deadline, an idle limit and a cap on bytes read. Each wait goes through waitFor,
 * which polls in slices of at most 100 ms and rechecks the shared listening socket, so that a
 * server stop ends any wait. Small reads are served from a 4096-byte buffer filled by one recv,
 * while large reads go directly into the caller's buffer. closeGracefully half-closes the socket,
 * drains what arrives within its bounds, then closes it.
 */
#include "connection_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillmere::content {

namespace {

// How often a wait looks whether the server still listens.
constexpr std::chrono::milliseconds stopCheckInterval{100};
// What a graceful close reads at most before giving up on the client.
constexpr std::chrono::milliseconds lingerTime{2000};

// If either call fails, ip and port keep the values the caller passed in.
void addressOf(socket_t socket, bool remote, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int result = remote ? getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                              : getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    if (result != 0)
        return;
    char host[NI_MAXHOST];
    char service[NI_MAXSERV];
    if (getnameinfo(reinterpret_cast<sockaddr*>(&address), length, host, sizeof host, service, sizeof service,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
        ip = host;
        // NI_NUMERICSERV makes service plain digits, so atoi gives the port number.
        port = std::atoi(service);
    }
}

} // namespace

ConnectionStream::ConnectionStream(socket_t socket, const ConnectionLimits& limits,
                                   const std::atomic<socket_t>& listeningSocket)
    : m_socket(socket)
    , m_limits(limits)
    , m_listeningSocket(listeningSocket)
    , m_requestDeadline(Clock::now() + limits.requestTime) {}

bool ConnectionStream::waitFor(short events, Clock::time_point deadline) const {
    // The idle limit starts again on every call, so each single wait lasts at most idleTime even
    // inside a longer deadline.
    const auto idleDeadline = Clock::now() + m_limits.idleTime;
    const auto end = std::min(deadline, idleDeadline);
    for (;;) {
        if (m_listeningSocket == INVALID_SOCKET)
            return false;
        const auto now = Clock::now();
        if (now >= end)
            return false;
        // The extra millisecond keeps truncation to whole milliseconds from waking just before end
        // and looping once more; with 250 ms left, the polls wait 100, 100 and then 51 ms.
        const auto wait = std::min(std::chrono::duration_cast<std::chrono::milliseconds>(end - now) +
                                       std::chrono::milliseconds(1),
                                   stopCheckInterval);
        pollfd descriptor{m_socket, events, 0};
        const int ready = ::poll(&descriptor, 1, static_cast<int>(wait.count()));
        if (ready > 0)
            return true;
        // A poll interrupted by a signal, or one that timed out, loops to check the stop and the
        // deadline again.
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool ConnectionStream::is_readable() const {
    // Bytes already buffered have been received, so they count as readable without waiting.
    return m_bufferStart != m_bufferEnd || waitFor(POLLIN, m_requestDeadline);
}

bool ConnectionStream::is_writable() const {
    // Writing has no overall deadline, only the idle limit.
    return waitFor(POLLOUT, Clock::time_point::max());
}

ssize_t ConnectionStream::read(char* buffer, std::size_t size) {
    // The library reads a request's head a byte at a time: serve that from what one receive brought.
    if (m_bufferStart == m_bufferEnd) {
        // Once maximumBytes have been read, every further read fails, which caps the request's
        // total size.
        if (m_bytesRead >= m_limits.maximumBytes || !is_readable())
            return -1;
        // allowed keeps one recv from crossing the cap; for example, with maximumBytes 1000 and
        // 900 read, the next recv asks for at most 100 bytes.
        const std::size_t allowed = m_limits.maximumBytes - m_bytesRead;
        // Large reads go straight into the caller's buffer.
        const bool direct = size >= m_buffer.size();
        const ssize_t received =
            direct ? ::recv(m_socket, buffer, std::min(size, allowed), 0)
                   : ::recv(m_socket, m_buffer.data(), std::min(m_buffer.size(), allowed), 0);
        // A peer close (0) or an error (negative) goes to the library unchanged, and the buffer
        // stays empty.
        if (received <= 0)
            return received;
        m_bytesRead += static_cast<std::size_t>(received);
        if (direct)
            return received;
        m_bufferStart = 0;
        m_bufferEnd = static_cast<std::size_t>(received);
    }
    // The caller gets at most what is left in the buffer, so a one-byte read of the head takes one
    // byte per call without a recv.
    const std::size_t taken = std::min(size, m_bufferEnd - m_bufferStart);
    std::copy_n(m_buffer.data() + m_bufferStart, taken, buffer);
    m_bufferStart += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t ConnectionStream::write(const char* data, std::size_t size) {
    if (!is_writable())
        return -1;
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE, which
    // would end the process.
    return ::send(m_socket, data, size, MSG_NOSIGNAL);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    addressOf(m_socket, true, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    addressOf(m_socket, false, ip, port);
}

socket_t ConnectionStream::socket() const {
    return m_socket;
}

void ConnectionStream::closeGracefully() {
    ::shutdown(m_socket, SHUT_WR);
    // A client whose time to send its request is up gets no more of it.
    const auto deadline = std::min(Clock::now() + lingerTime, m_requestDeadline);
    std::size_t drained = 0;
    char buffer[16384];
    // Draining stops at maximumBytes, the deadline, the idle limit or a stop, so a client that
    // keeps sending cannot hold the worker.
    while (drained < m_limits.maximumBytes && waitFor(POLLIN, deadline)) {
        const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (received <= 0)
            break;
        drained += static_cast<std::size_t>(received);
    }
    ::close(m_socket);
}

} // namespace quillmere::content
