#pragma once

#include "connection_stream.h"

#include <httplib.h>

namespace quillmere::content {

// The HTTP server with every connection held to ConnectionLimits and served by one of a pool of workers
// larger than the handful of slow clients that would otherwise occupy them all.
// The size of every server's pool of workers.
httplib::TaskQueue* createWorkerPool();

class HttpServer final : public httplib::Server {
public:
    explicit HttpServer(const ConnectionLimits& limits);

private:
    bool process_and_close_socket(socket_t socket) override;

    ConnectionLimits m_limits;
};

} // namespace quillmere::content
