/*
 * Exercises three shared building blocks on their own: PendingLoad, BusyLock with its BusyScope
 * guard, and DialogOwner. The tests check that PendingLoad hands on only the outcome of the task
 * started last, and nothing once it is destroyed. They check that a BusyScope holds the lock until
 * it is destroyed, even when a coroutine throws. They check that DialogOwner runs questions and
 * dialogs as awaitable tasks that always complete. Timing comes from real QCoro sleeps, and the
 * QTRY_ macros spin the event loop, so results arrive through queued events rather than at once.
 */
#include "components/common/busy_scope.h"
#include "helpers/pending_load.h"
#include "main/dialog_owner.h"
#include "test_support.h"

#include <QDialog>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <optional>
#include <qcoro/qcorotimer.h>
#include <stdexcept>

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Resolves to the given value after the delay, so two loads started in a chosen order can be made
// to finish in the reverse order.
QCoro::Task<int> valueAfter(int milliseconds, int value) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
    co_return value;
}

// Fails after the delay with a fixed message, which the error callback of PendingLoad must receive
// as its text.
QCoro::Task<int> failureAfter(int milliseconds) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
    throw std::runtime_error("store unreachable");
}

// Holds a BusyScope across a suspension and then throws, so unwinding the coroutine frame is the
// only thing that can free the lock.
QCoro::Task<void> holdThenFail(BusyLock& lock) {
    std::optional<BusyScope> busy = lock.tryAcquire();
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    throw std::runtime_error("save refused");
}

} // namespace

class SharedPiecesTest : public QObject {
    Q_OBJECT

private slots:
    void onlyTheLatestLoadIsDelivered() {
        QList<int> delivered;
        QStringList failures;
        PendingLoad<int> load([&](int value) { delivered.append(value); },
                              [&](const QString& error) { failures.append(error); });
        // The 150 ms load starts first and the 10 ms load second; 2 arrives at about 10 ms and 1
        // at about 150 ms, and only 2 may reach the callback.
        load.start(valueAfter(150, 1));
        load.start(valueAfter(10, 2));
        QVERIFY(load.isPending());
        QTRY_COMPARE(delivered, QList<int>{2});
        QVERIFY(!load.isPending());
        // The older load finishes later and is dropped.
        QTest::qWait(250);
        QCOMPARE(delivered, QList<int>{2});

        // The same PendingLoad is reused after a delivery; the exception's message must come
        // through the error callback word for word.
        load.start(failureAfter(10));
        QTRY_COMPARE(failures, QStringList{"store unreachable"});
    }

    void nothingIsDeliveredOnceTheOwnerIsGone() {
        bool delivered = false;
        auto load = std::make_unique<PendingLoad<int>>([&](int) { delivered = true; },
                                                       [&](const QString&) { delivered = true; });
        load->start(valueAfter(20, 1));
        // The owner is destroyed while the 20 ms task is still running; the 100 ms wait outlasts
        // the task, so any late callback would set the flag.
        load.reset();
        QTest::qWait(100);
        QVERIFY(!delivered);
    }

    void busyLockRefusesASecondActionAndIsReleasedOnFailure() {
        BusyLock lock;
        {
            std::optional<BusyScope> first = lock.tryAcquire();
            QVERIFY(first);
            QVERIFY(lock.isBusy());
            // While the first scope lives, a second tryAcquire returns an empty optional instead
            // of waiting.
            QVERIFY(!lock.tryAcquire());
        }
        QVERIFY(!lock.isBusy());

        // await rethrows the coroutine's exception; the lock being free afterwards shows that the
        // guard was destroyed during unwinding.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(holdThenFail(lock)));
        QVERIFY(!lock.isBusy());
    }

    void dialogOwnerAnswersAndEndsDialogs() {
        QWidget window;
        window.show();
        DialogOwner owner(window);
        const Question question{QStringLiteral("Title"),
                                QStringLiteral("Body"),
                                QString(),
                                {QStringLiteral("Delete"), QStringLiteral("Cancel")}};

        // The preset answer becomes the result of the next ask, and no dialog is left open once
        // the await returns.
        owner.setNextAnswer(QStringLiteral("Delete"));
        QCOMPARE(await(owner.ask(question)), QStringLiteral("Delete"));
        QVERIFY(!owner.current());

        // Esc gives the harmless last answer.
        std::optional<QString> answer;
        // QCoro::connect runs the lambda when the task completes, so the test keeps control while
        // the dialog is open and can poll for it.
        QCoro::connect(owner.ask(question), &window, [&](const QString& chosen) { answer = chosen; });
        QTRY_VERIFY(owner.current());
        QVERIFY(owner.current()->isModal());
        QTest::keyClick(owner.current(), Qt::Key_Escape);
        QTRY_COMPARE(answer, std::optional<QString>(QStringLiteral("Cancel")));

        // A dialog destroyed while open still ends its await.
        std::optional<int> result;
        // Deleting the open dialog from outside must still resume the waiting task, and its result
        // must be Rejected.
        QCoro::connect(owner.open(new QDialog), &window, [&](int code) { result = code; });
        QTRY_VERIFY(owner.current());
        delete owner.current();
        QTRY_COMPARE(result, std::optional<int>(QDialog::Rejected));
    }
};

QTEST_MAIN(SharedPiecesTest)
#include "shared_pieces_test.moc"
