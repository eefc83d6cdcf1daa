/*
 * Checks WorkerPool's lazy thread start. No worker exists before the first job, and no more than
 * the given limit start while jobs block, with extra jobs queued instead. shutdown runs the jobs
 * already queued before returning.
 */
#include "worker_pool.h"

#include <QtTest>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using quillmere::content::WorkerPool;
using namespace std::chrono_literals;

namespace {

// Waits up to five seconds for `condition`.
template <typename Condition>
bool becomesTrue(Condition condition) {
    // Polls every millisecond on the steady clock and gives up after five seconds, so a stalled
    // pool fails the check instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

} // namespace

class WorkerPoolTest final : public QObject {
    Q_OBJECT

private slots:
    void startsNoWorkerBeforeTheFirstJob() {
        WorkerPool pool(8);
        QCOMPARE(pool.startedWorkers(), std::size_t(0));
    }

    // Jobs beyond the limit wait for a worker instead of starting one more.
    void busyWorkersBringNewOnesUpToTheLimit() {
        WorkerPool pool(3);
        std::promise<void> release;
        // The shared_future is copied into each job so all of them block on the same promise. The
        // counters are captured by reference.
        const std::shared_future<void> released = release.get_future().share();
        std::atomic<int> running{0};
        std::atomic<int> done{0};
        for (int job = 0; job < 5; ++job) {
            pool.enqueue([&, released] {
                ++running;
                released.wait();
                ++done;
            });
        }
        // With five jobs and a limit of three, exactly three start and block; the other two stay
        // queued.
        QVERIFY(becomesTrue([&] { return running == 3; }));
        QCOMPARE(pool.startedWorkers(), std::size_t(3));

        release.set_value();
        QVERIFY(becomesTrue([&] { return done == 5; }));
        // All five ran while startedWorkers stayed at 3, so the queued jobs were taken by the
        // existing workers.
        QCOMPARE(running.load(), 5);
        QCOMPARE(pool.startedWorkers(), std::size_t(3));
    }

    void shutdownFinishesTheJobsAlreadyQueued() {
        WorkerPool pool(1);
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        std::atomic<int> done{0};
        // With a single worker, this job blocks it and the next three queue behind.
        pool.enqueue([&, released] {
            released.wait();
            ++done;
        });
        for (int job = 0; job < 3; ++job)
            pool.enqueue([&] { ++done; });

        release.set_value();
        pool.shutdown();
        // done is read right after shutdown returns, so a count of 4 shows shutdown waited for the
        // three queued jobs as well as the running one.
        QCOMPARE(done.load(), 4);
    }
};

QTEST_GUILESS_MAIN(WorkerPoolTest)
#include "worker_pool_test.moc"
