#include "http_server.h"

#include "worker_pool.h"

namespace quillmere::content {

namespace {

constexpr std::size_t workerCount = 64;

} // namespace

httplib::TaskQueue* createWorkerPool() {
    return new WorkerPool(workerCount);
}

HttpServer::HttpServer(const ConnectionLimits& limits)
    : m_limits(limits) {
    new_task_queue = createWorkerPool;
}

bool HttpServer::process_and_close_socket(socket_t socket) {
    ConnectionStream stream(socket, m_limits, svr_sock_);
    bool closedByClient = false;
    // One request per connection: an idle kept-alive connection would hold a worker.
    const bool served = process_request(stream, true, closedByClient, nullptr);
    stream.closeGracefully();
    return served;
}

} // namespace quillmere::content
