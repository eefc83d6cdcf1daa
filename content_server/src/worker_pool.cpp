#include "worker_pool.h"

#include <system_error>
#include <utility>

namespace quillmere::content {

WorkerPool::WorkerPool(std::size_t maximumWorkers)
    : m_maximumWorkers(maximumWorkers) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> job) {
    std::function<void()> runHere;
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // An idle worker takes the job; only jobs beyond the idle workers need a new one.
        if (m_jobs.size() > m_idleWorkers && m_workers.size() < m_maximumWorkers) {
            try {
                m_workers.emplace_back(&WorkerPool::work, this);
            } catch (const std::system_error&) {
                // The system has no thread to give: the running workers take the job when free, or, with
                // none at all, the caller runs it.
                if (m_workers.empty()) {
                    runHere = std::move(m_jobs.back());
                    m_jobs.pop_back();
                }
            }
        }
    }
    if (runHere)
        runHere();
    else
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
