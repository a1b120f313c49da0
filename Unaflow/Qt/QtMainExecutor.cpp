#include "Unaflow/Qt/QtMainExecutor.h"

#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QThread>

#include "UnaflowCore/errors/UncaughtError.h"

namespace unaflow {

struct QtMainExecutor::Queue {
    mutable std::mutex mutex;
    std::deque<std::function<void()>> blocks;  // under mutex
    bool wakeQueued = false;                   // under mutex: a call to run() is on the event loop

    // Runs the blocks that were queued when the call started; later ones get a call of their own, so
    // a block that keeps posting cannot starve the rest of the event loop.
    static void run(const std::shared_ptr<Queue>& queue) {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(queue->mutex);
            batch.swap(queue->blocks);
            queue->wakeQueued = false;
        }
        for (auto& block : batch) {
            try {
                block();
            } catch (...) {
                reportUncaughtError("main executor block", std::current_exception());
            }
        }
    }

    void push(std::function<void()> work, const std::shared_ptr<Queue>& self) {
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            blocks.push_back(std::move(work));
            wake = !std::exchange(wakeQueued, true);
        }
        if (!wake) return;
        auto* application = QCoreApplication::instance();
        if (!application) return;  // the application is gone: nothing runs any more
        // The functor holds the queue weakly: an executor destroyed before the call leaves it empty.
        QMetaObject::invokeMethod(
            application, [weak = std::weak_ptr<Queue>(self)] {
                if (auto queue = weak.lock()) run(queue);
            },
            Qt::QueuedConnection);
    }
};

std::shared_ptr<QtMainExecutor> QtMainExecutor::create(std::shared_ptr<Timer> timer) {
    if (!QCoreApplication::instance()) throw std::logic_error("QtMainExecutor needs a QCoreApplication");
    return std::shared_ptr<QtMainExecutor>(new QtMainExecutor(timer ? std::move(timer) : Timer::shared()));
}

QtMainExecutor::QtMainExecutor(std::shared_ptr<Timer> timer)
    : timer_(std::move(timer)), queue_(std::make_shared<Queue>()) {}

void QtMainExecutor::post(std::function<void()> work) { queue_->push(std::move(work), queue_); }

void QtMainExecutor::postAfter(Clock::duration delay, std::function<void()> work) {
    // The timer's callback only hands the block on; it runs on the loop like any post.
    timer_->schedule(timer_->clock()->now() + delay, [weak = std::weak_ptr<Queue>(queue_), work = std::move(work)]() mutable {
        if (auto queue = weak.lock()) queue->push(std::move(work), queue);
    });
}

bool QtMainExecutor::isCurrent() const {
    const auto* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

std::size_t QtMainExecutor::pendingCount() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->blocks.size();
}

void pumpEvents(const QtMainExecutor* executor) {
    // A bound on the rounds keeps a block that re-posts itself forever from hanging the test.
    for (int round = 0; round < 10000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!executor || executor->pendingCount() == 0) {
            if (round >= 2) return;
        }
    }
}

}  // namespace unaflow
