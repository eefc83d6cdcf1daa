#include "worker_pool.h"

#include <utility>

namespace quillmere::content {

WorkerPool::WorkerPool(std::size_t maximumWorkers)
    : m_maximumWorkers(maximumWorkers) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // An idle worker takes the job; only jobs beyond the idle workers need a new one.
        if (m_jobs.size() > m_idleWorkers && m_workers.size() < m_maximumWorkers)
            m_workers.emplace_back(&WorkerPool::work, this);
    }
    m_jobQueued.notify_one();
}

void WorkerPool::shutdown() {
    std::vector<std::thread> workers;
    {
        const std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
        workers = std::move(m_workers);
        m_workers.clear();
    }
    m_jobQueued.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}

std::size_t WorkerPool::startedWorkers() const {
    const std::lock_guard lock(m_mutex);
    return m_workers.size();
}

void WorkerPool::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idleWorkers;
        m_jobQueued.wait(lock, [this] { return !m_jobs.empty() || m_shuttingDown; });
        --m_idleWorkers;
        if (m_jobs.empty())
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace quillmere::content
