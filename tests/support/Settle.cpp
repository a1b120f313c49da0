#include "tests/support/Settle.h"

#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/runtime/ManualExecutor.h"

namespace testsupport {

namespace {

// Counts the queued calls delivered to the main thread's objects while it is installed: the main
// queue's wake-ups, results handed over from worker threads, single-shot zero timers.
class SettleQueuedCallCounter final : public QObject {
public:
    SettleQueuedCallCounter() {
        if (auto* application = QCoreApplication::instance()) application->installEventFilter(this);
    }
    ~SettleQueuedCallCounter() override {
        if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
    }
    SettleQueuedCallCounter(const SettleQueuedCallCounter&) = delete;
    SettleQueuedCallCounter& operator=(const SettleQueuedCallCounter&) = delete;

    std::size_t take() { return std::exchange(calls_, 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) ++calls_;
        return QObject::eventFilter(watched, event);
    }

private:
    std::size_t calls_ = 0;
};

// One turn of everything; true when something happened that may have posted more work.
bool settleTurn(const Queues& queues, SettleQueuedCallCounter& calls) {
    // The pool is read first: a block counts until it returned, so what it posted before the pool
    // went idle is already on the main queue when that is looked at below.
    const bool poolBusy = queues.pool && !queues.pool->idle();
    std::size_t ran = 0;
    if (queues.qtMain && queues.qtMain->pendingCount() > 0) ++ran;
    if (QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        unaflow::pumpEvents(queues.qtMain);
    }
    if (queues.manualMain) ran += queues.manualMain->drain();
    ran += calls.take();
    return poolBusy || ran > 0;
}

}  // namespace

::testing::AssertionResult settle(Queues queues, std::chrono::milliseconds limit) {
    // Without the pool in view, quiet must last long enough for a descheduled pool thread to post.
    const int quietTurnsNeeded = queues.pool ? 3 : 5;
    const auto quietSleep = std::chrono::milliseconds(queues.pool ? 1 : 3);
    SettleQueuedCallCounter calls;
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    int quiet = 0;
    int turns = 0;
    while (quiet < quietTurnsNeeded) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return ::testing::AssertionFailure() << "the queues were still busy after " << limit.count() << " ms ("
                                                 << turns << " turns)";
        }
        ++turns;
        if (settleTurn(queues, calls)) {
            quiet = 0;
        } else {
            ++quiet;
            std::this_thread::sleep_for(quietSleep);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult settleForPicture(Queues queues, std::chrono::milliseconds animations) {
    if (auto settled = settle(queues); !settled) return settled;
    SettleQueuedCallCounter calls;
    const auto end = std::chrono::steady_clock::now() + animations;
    while (std::chrono::steady_clock::now() < end) {
        settleTurn(queues, calls);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return settle(queues);
}

::testing::AssertionResult runEventsUntil(const std::function<bool()>& done, Queues queues,
                                          std::chrono::milliseconds limit) {
    SettleQueuedCallCounter calls;
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return ::testing::AssertionFailure() << "the awaited condition did not hold within " << limit.count()
                                                 << " ms";
        }
        if (!settleTurn(queues, calls)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
