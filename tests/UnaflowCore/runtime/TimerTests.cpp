/*
 * Checks that timers fire due callbacks in order of their due time, on clocks that move by
 * themselves and on one moved by hand, and that destroying a timer drops what is pending. On the
 * steady clock callbacks run on the timer's own thread, so results come back through promises.
 * With the manual clock the test advances time and can read the results directly afterwards. The
 * last test covers the default handler for uncaught errors, which writes to standard error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/SteadyClock.h"
#include "UnaflowCore/runtime/Timer.h"
#include "UnaflowCore/errors/UncaughtError.h"
#include "unaflow/RuntimeTestSupport.h"

using namespace std::chrono_literals;
using unaflow::Timer;

namespace {

TEST(Timer, OnTheSteadyClockFiresWhatIsDueInOrder) {
    auto timer = Timer::create(unaflow::SteadyClock::shared());
    // A base one second back makes all three entries due as soon as they are scheduled, so their
    // order depends on their due times and not on waiting.
    const auto past = timer->clock()->now() - 1s;
    auto fired = std::make_shared<std::vector<int>>();  // touched only on the timer's thread
    std::promise<void> release;
    std::promise<std::vector<int>> done;
    // The first entry holds the timer's thread until the others are all scheduled.
    timer->schedule(past, [fired, gate = release.get_future().share()] {
        gate.wait();
        fired->push_back(1);
    });
    timer->schedule(past + 2ms, [fired, &done] {
        fired->push_back(3);
        // This entry has the latest due time, so the list is complete here. Passing a copy through
        // the promise hands it to the test's thread.
        done.set_value(*fired);
    });
    // Scheduled last but due before the entry at 2 ms. Firing in the order of scheduling would
    // give 1, 3, 2.
    timer->schedule(past + 1ms, [fired] { fired->push_back(2); });
    release.set_value();
    EXPECT_EQ(done.get_future().get(), (std::vector<int>{1, 2, 3}));
}

// A clock of another kind that moves on its own: its timers get a thread of their own, like the
// steady clock's.
class ShiftedClock final : public unaflow::Clock {
public:
    // Runs a day ahead of the steady clock. A timer that measured its due times against the steady
    // clock would wait about 24 hours and miss the ten-second limit below.
    time_point now() const override { return std::chrono::steady_clock::now() + 24h; }
};

TEST(Timer, OnAnotherClockThatMovesByItselfStillFires) {
    auto timer = Timer::create(std::make_shared<ShiftedClock>());
    std::promise<void> fired;
    timer->schedule(timer->clock()->now() + 1ms, [&fired] { fired.set_value(); });
    EXPECT_EQ(fired.get_future().wait_for(10s), std::future_status::ready);
}

TEST(Timer, DestroyingItDropsWhatHasNotFired) {
    int fired = 0;
    {
        auto timer = Timer::create(unaflow::SteadyClock::shared());
        timer->schedule(timer->clock()->now() + 1h, [&] { ++fired; });
    }  // returns at once: the thread does not wait for the hour
    EXPECT_EQ(fired, 0);

    auto clock = std::make_shared<unaflow::ManualClock>();
    auto manual = Timer::create(clock);
    manual->schedule(clock->now() + 1s, [&] { ++fired; });
    // The clock outlives the timer here, so advancing it to the due time must not reach the
    // dropped callback.
    manual.reset();
    clock->advance(1s);
    EXPECT_EQ(fired, 0);
}

TEST(Timer, AThrowingCallbackIsReportedAndTheOthersStillFire) {
    runtimetest::UncaughtErrors errors;
    auto clock = std::make_shared<unaflow::ManualClock>();
    auto timer = Timer::create(clock);
    int fired = 0;
    timer->schedule(clock->now(), [] { throw std::runtime_error("bad callback"); });
    timer->schedule(clock->now(), [&] { ++fired; });
    // Both entries are due at the current time, so advancing by zero is enough. The first one
    // throws, and the second must still be called.
    clock->advance(0s);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(errors.reports(), (std::vector<std::string>{"timer: bad callback"}));
}

TEST(UncaughtError, TheDefaultHandlerWritesOneLineToStandardError) {
    // An empty handler selects the default one. The handler that was installed is kept and put
    // back below, so that other tests are not affected.
    const auto previous = unaflow::setUncaughtErrorHandler({});
    testing::internal::CaptureStderr();
    unaflow::reportUncaughtError("queue \"Uploads\"", std::make_exception_ptr(std::runtime_error("socket closed")));
    // A cancellation leaves no output: the expected text holds just the line of the first report.
    unaflow::reportUncaughtError("queue \"Uploads\"", std::make_exception_ptr(unaflow::CancellationError()));
    const auto written = testing::internal::GetCapturedStderr();
    unaflow::setUncaughtErrorHandler(previous);
    EXPECT_EQ(written, "unaflow: uncaught error in queue \"Uploads\": socket closed\n");
}

}  // namespace
