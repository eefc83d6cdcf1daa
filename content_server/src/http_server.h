#pragma once

#include "connection_stream.h"

#include <httplib.h>

namespace quillmere::content {

// Every server's pool of workers: larger than the handful of slow clients that would otherwise occupy them
// all, and started as connections need them.
httplib::TaskQueue* createWorkerPool();

// The HTTP server with every connection held to ConnectionLimits.
class HttpServer final : public httplib::Server {
public:
    explicit HttpServer(const ConnectionLimits& limits);

private:
    bool process_and_close_socket(socket_t socket) override;

    ConnectionLimits m_limits;
};

} // namespace quillmere::content
