#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

namespace quillmere::content {

// Runs the server's connections on up to `maximumWorkers` threads, started only when a connection finds
// every running worker busy. A server that is mostly idle, as the app's own is, then costs a thread or two
// instead of the full pool at start-up.
class WorkerPool final : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t maximumWorkers);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool() override;

    void enqueue(std::function<void()> job) override;
    // Lets the workers finish every job already queued, then joins them.
    void shutdown() override;

    std::size_t startedWorkers() const;

private:
    void work();

    const std::size_t m_maximumWorkers;
    mutable std::mutex m_mutex;
    std::condition_variable m_jobQueued;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_workers;
    std::size_t m_idleWorkers = 0;
    bool m_shuttingDown = false;
};

} // namespace quillmere::content
