/*
 * Checks how middleware is built, given a queue and an environment, and attached to a store, both
 * directly and asynchronously. Small middleware types stand for the cases the registration has to
 * tell apart: with services, with an empty environment, with none, templated, and blocked in its
 * constructor. Each test registers some of them and reads back the environment, the queue or the
 * store's middleware count. Asynchronous tests have to call waitForSubscriptions before they read
 * what the callbacks wrote. Two pieces of state outlive a test, the test-run flag and the error
 * handler, and whoever changes them puts them back.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/ProcessInfo.h"
#include "UnaflowCore/errors/UncaughtError.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/EffectFixtures.h"

using effecttest::State;
using unaflow::DispatchQueue;
using unaflow::Store;

namespace registrationtest {

// The text only tells which source an environment came from: the live builder, the test builder or
// the caller.
struct Services {
    std::string origin;
};

// What every registered middleware needs to be handed actions; these ones ignore them.
class TakesActions : public unaflow::ReducibleMiddleware<State> {
public:
    void reduce(const unaflow::AnyAction&, const State&) override {}
};

// Needs services: chosen by the registration.
class ServiceMiddleware : public unaflow::BaseMiddleware<State>, public unaflow::EnvironmentMiddleware<State, Services>, public TakesActions {
public:
    // The base classes are complete by the time the flag is initialised, so reading the
    // environment here is well defined. The flag records that it is still empty at this point,
    // which means a constructor cannot use its services.
    ServiceMiddleware(std::shared_ptr<Store<State>> store, std::shared_ptr<DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)), hadEnvironmentWhileConstructed(environment.has_value()) {}

    // Static, like the test builder, so an environment can be built without an instance.
    static Services buildLiveEnvironment(const std::shared_ptr<Store<State>>&) { return {"live"}; }
    static Services buildTestEnvironment(const std::shared_ptr<Store<State>>&) { return {"test"}; }

    bool hadEnvironmentWhileConstructed;
};

// Needs none: its environment is empty and built by the defaults.
class QuietMiddleware : public unaflow::BaseMiddleware<State>, public unaflow::EnvironmentMiddleware<State>, public TakesActions {
public:
    using BaseMiddleware::BaseMiddleware;
};

// Not an environment middleware at all.
class PlainMiddleware : public unaflow::BaseMiddleware<State>, public TakesActions {
public:
    using BaseMiddleware::BaseMiddleware;
};

// Shows what a queue label looks like for a template: the argument is part of the name.
template <class T>
class Generic : public unaflow::BaseMiddleware<State>, public TakesActions {
public:
    using unaflow::BaseMiddleware<State>::BaseMiddleware;
};

// Its construction waits until the test opens the gate, so a registration can be caught halfway.
class GatedMiddleware : public unaflow::BaseMiddleware<State>, public TakesActions {
public:
    GatedMiddleware(std::shared_ptr<Store<State>> store, std::shared_ptr<DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)) {
        // Blocks the constructing thread. The predicate covers both a gate that is already open
        // and a wakeup without a change.
        std::unique_lock lock(mutex);
        changed.wait(lock, [] { return open; });
    }
    static void setOpen(bool value) {
        {
            // The value changes under the lock that the waiting constructor holds while it checks,
            // so an opening cannot slip in between its check and its wait.
            std::lock_guard lock(mutex);
            open = value;
        }
        changed.notify_all();
    }
    // Static because the gate has to be operated while the constructor is still running and no
    // instance is available. It keeps its last setting between tests, so a test that needs it
    // closed has to close it first.
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool open = false;
};

// Each number makes a distinct type, which lets one test register several without writing a class
// for each.
template <int N>
class Numbered : public unaflow::BaseMiddleware<State>, public TakesActions {
public:
    using unaflow::BaseMiddleware<State>::BaseMiddleware;
};

// Sets the test-run flag for one test and puts the previous value back.
class TestRunFlag {
public:
    // The old value is read in the initialiser, before the body overwrites it; the other way
    // round, the destructor would restore the new value.
    explicit TestRunFlag(bool value) : previous_(unaflow::ProcessInfo::xcTest()) { unaflow::ProcessInfo::setXcTestForTesting(value); }
    ~TestRunFlag() { unaflow::ProcessInfo::setXcTestForTesting(previous_); }
    // A copy would put the previous value back a second time, possibly in the middle of another
    // test's change.
    TestRunFlag(const TestRunFlag&) = delete;
    TestRunFlag& operator=(const TestRunFlag&) = delete;

private:
    bool previous_;
};

}  // namespace registrationtest

namespace {

using namespace registrationtest;

TEST(MiddlewareRegistration, EnvironmentFollowsTheTestRunFlagUnlessGiven) {
    struct Row {
        bool underTests;
        std::string chosen;
    };
    for (const Row& row : {Row{true, "test"}, Row{false, "live"}}) {
        SCOPED_TRACE(row.chosen);
        // Set before the store exists and, as locals are destroyed in reverse, put back only after
        // the store is gone.
        const TestRunFlag flag(row.underTests);
        unaflow::XCTestStore<State> test;
        auto& store = *test.store();
        EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(store)->environment->origin, row.chosen);
        EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(store, Services{"given"})->environment->origin, "given");
        // Passing a queue does not count as passing an environment: the flag still decides.
        EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(store, test.makeSerialQueue("Mine"))->environment->origin, row.chosen);
        // The test store's own forms always take the test environment.
        EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(test)->environment->origin, "test");
        EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(test, Services{"given"})->environment->origin, "given");
        // All five registrations above use the same type, and each one is attached; a type is not
        // limited to one instance.
        EXPECT_EQ(store.middlewareCount(), 5u);
    }
}

TEST(MiddlewareRegistration, MiddlewareQueueIsLabelledWithTheTypeNameUnlessOneIsGiven) {
    unaflow::XCTestStore<State> test;
    auto& store = *test.store();
    // The class lives in a namespace, yet the label holds the bare type name.
    EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(store)->queue()->label(), "ServiceMiddleware");
    EXPECT_EQ(unaflow::subscribe<PlainMiddleware>(store)->queue()->label(), "PlainMiddleware");
    EXPECT_EQ(unaflow::subscribe<Generic<int>>(store)->queue()->label(), "Generic<int>");
    EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(test)->queue()->label(), "ServiceMiddleware");
    EXPECT_TRUE(unaflow::subscribe<QuietMiddleware>(store)->queue()->isSerial());

    const auto given = test.makeSerialQueue("Shared");
    // Compares pointers, so the very queue that was passed must be in use, not another with the
    // same label.
    EXPECT_EQ(unaflow::subscribe<PlainMiddleware>(store, given)->queue(), given);
    EXPECT_EQ(unaflow::subscribe<ServiceMiddleware>(store, Services{"x"}, given)->queue(), given);
}

TEST(MiddlewareRegistration, EnvironmentIsSetRightAfterConstruction) {
    unaflow::XCTestStore<State> test;
    const auto made = unaflow::makeMiddleware<ServiceMiddleware>(test.dispatcher(), Services{"made"}, test.makeSerialQueue("Q"));
    // Together with the next checks this fixes the order: construct first, then set the
    // environment, then hand the instance out.
    EXPECT_FALSE(made->hadEnvironmentWhileConstructed);
    ASSERT_TRUE(made->environment.has_value());
    EXPECT_EQ(made->environment->origin, "made");
    EXPECT_EQ(unaflow::makeMiddleware<ServiceMiddleware>(test.dispatcher(), test.makeSerialQueue("Q"))->environment->origin, "live");
    // Even an environment with no content is set, so code that reads it need not treat such a
    // middleware as a special case.
    EXPECT_TRUE(unaflow::makeMiddleware<QuietMiddleware>(test.dispatcher(), test.makeSerialQueue("Q"))->environment.has_value());
}

TEST(MiddlewareRegistration, SubscribeAsyncReturnsAtOnceAndReportsAfterAttaching) {
    unaflow::XCTestStore<State> test;
    auto& store = *test.store();
    // Has to come before the registration, since the gate is static and may still be open from an
    // earlier run.
    GatedMiddleware::setOpen(false);
    std::size_t attachedWhenReported = 0;
    bool reported = false;
    // The callback writes to locals by reference, so the wait below must finish before they are
    // read or go out of scope.
    unaflow::subscribeAsync<GatedMiddleware>(store, [&] {
        attachedWhenReported = store.middlewareCount();
        reported = true;
    });
    // The registration is held up in the constructor: nothing is attached yet.
    EXPECT_EQ(store.middlewareCount(), 0u);
    // Opening has to precede the wait: with the gate closed the constructor would not return and
    // the wait would not end.
    GatedMiddleware::setOpen(true);
    unaflow::waitForSubscriptions(store);
    EXPECT_TRUE(reported);
    // The callback itself saw a count of 1, so it ran after attaching and not merely after
    // construction.
    EXPECT_EQ(attachedWhenReported, 1u);
    EXPECT_EQ(store.middlewareCount(), 1u);
}

TEST(MiddlewareRegistration, AsynchronousRegistrationsAttachInTheOrderOfTheCalls) {
    unaflow::XCTestStore<State> test;
    auto& store = *test.store();
    std::mutex mutex;
    std::vector<int> order;
    // Builds a completion callback that notes its number. The number is captured by value because
    // the parameter is gone when the callback runs, and the lock covers callbacks that run off the
    // test's thread.
    auto record = [&](int n) {
        return [&mutex, &order, n] {
            std::lock_guard lock(mutex);
            order.push_back(n);
        };
    };
    // The calls mix forms with and without a queue or an environment on purpose: all of them have
    // to share one order, or a later plain call could overtake an earlier one.
    unaflow::subscribeAsync<Numbered<1>>(store, record(1));
    unaflow::subscribeAsync<Numbered<2>>(store, test.makeSerialQueue("Two"), record(2));
    unaflow::subscribeAsync<ServiceMiddleware>(store, Services{"given"}, record(3));
    unaflow::subscribeAsync<ServiceMiddleware>(store, record(4));
    unaflow::subscribeAsync<Numbered<5>>(store, record(5));
    unaflow::waitForSubscriptions(store);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(store.middlewareCount(), 5u);
}

TEST(MiddlewareRegistration, AFailingRegistrationIsReportedAndTheNextOneRuns) {
    std::mutex mutex;
    std::vector<std::string> reports;
    // The handler refers to locals of this test, so the previous one has to be back in place
    // before they are destroyed.
    auto previous = unaflow::setUncaughtErrorHandler([&](std::string_view context, const std::exception_ptr& error) {
        std::lock_guard lock(mutex);
        reports.push_back(std::string(context) + ": " + unaflow::localizedDescription(error));
    });
    unaflow::XCTestStore<State> test;
    auto& store = *test.store();
    bool nextRan = false;
    // Waiting from inside a registration would wait for itself: refused.
    unaflow::subscribeAsync<PlainMiddleware>(store, [&store] { unaflow::waitForSubscriptions(store); });
    unaflow::subscribeAsync<QuietMiddleware>(store, [&] { nextRan = true; });
    unaflow::waitForSubscriptions(store);
    // Restored ahead of the checks because a failing ASSERT returns at once and would skip
    // anything placed after it.
    unaflow::setUncaughtErrorHandler(std::move(previous));

    EXPECT_TRUE(nextRan);
    // Both count as attached: the first registration failed in its completion callback, which runs
    // after attaching.
    EXPECT_EQ(store.middlewareCount(), 2u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "middleware registration: waitForSubscriptions called from inside a registration");
}

}  // namespace
