/*
 * Exercises publishers from subscription to end: sources, operators, hops between queues, delays
 * and cancellation. Most tests subscribe a Recorder, drive the stream by hand or through a manual
 * executor or clock, and compare the ordered event texts. A returned handle has to stay in scope
 * for as long as events are expected, because destroying it cancels the subscription. Tests on
 * real thread pools first wait, with a promise or an empty sync on the serial queue, and only then
 * read what was delivered.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/runtime/Timer.h"
#include "unaflow/RuntimeTestSupport.h"

using namespace std::chrono_literals;
using runtimetest::ManualSource;
using runtimetest::Recorder;
using unaflow::Cancellable;
using unaflow::Never;
using unaflow::Promise;
using Ints = unaflow::Publisher<int, std::string>;
using Events = std::vector<std::string>;

namespace {

TEST(Publisher, SimpleSourcesDeliverAtSubscription) {
    struct Case {
        const char* name;
        Ints publisher;
        Events expected;
    };
    const Case cases[] = {
        {"just", Ints::just(4), {"v:4", "finished"}},
        {"fail", Ints::fail("bad"), {"failed:bad"}},
        {"empty", Ints::empty(), {"finished"}},
        {"default", Ints(), {"finished"}},
        {"never", Ints::never(), {}},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        auto handle = recorder.subscribe(c.publisher);
        // The events are compared right after subscribing, with nothing pumped in between, so
        // these sources must deliver inline. A default-constructed publisher acts like empty,
        // while never sends neither a value nor an end.
        EXPECT_EQ(recorder.events(), c.expected) << c.name;
    }
}

TEST(Publisher, OperatorChainsMapFilterAndCatch) {
    ManualSource<int, std::string> source;
    auto chain = source.publisher()
                     .filter([](const int& v) { return v % 2 == 1; })
                     .map([](int v) { return std::to_string(v * 10); })
                     .catchError([](std::string error) { return "caught " + error; });
    // Catching turns the error into a last value followed by a normal end, so the chain can no
    // longer fail and its error type becomes Never.
    static_assert(std::is_same_v<decltype(chain), unaflow::Publisher<std::string, Never>>);
    Recorder recorder;
    auto handle = recorder.subscribe(chain);
    // 1 and 3 pass the odd filter and become 10 and 30; 2 and 4 are dropped. The catch comes after
    // filter and map, so its replacement text goes through neither.
    for (int v = 1; v <= 4; ++v) source.send(v);
    source.fail("timeout");
    source.send(5);  // after the end: dropped
    EXPECT_EQ(recorder.events(), (Events{"v:10", "v:30", "v:caught timeout", "finished"}));
}

TEST(Publisher, DeferredBuildsAndSubscribesAnewEachTime) {
    int built = 0;
    // The factory raises built at each subscription, so the two recorders see different values, 1
    // and 2, from the same publisher.
    auto publisher = Ints::deferred([&] { return Ints::just(++built); });
    EXPECT_EQ(built, 0) << "nothing runs before a subscription";
    Recorder first;
    Recorder second;
    auto a = first.subscribe(publisher);
    auto b = second.subscribe(publisher);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(first.events(), (Events{"v:1", "finished"}));
    EXPECT_EQ(second.events(), (Events{"v:2", "finished"}));
}

TEST(Publisher, FutureRunsOnceAtCreationAndReplaysToLateSubscribers) {
    int runs = 0;
    std::optional<Promise<int, std::string>> promise;
    // The producer runs inside this call, before there is a subscriber. Copying the promise out
    // lets the test settle the future later, after the early recorder has subscribed.
    auto future = Ints::future([&](Promise<int, std::string> p) {
        ++runs;
        promise = p;
    });
    EXPECT_EQ(runs, 1);
    Recorder early;
    auto a = early.subscribe(future);
    EXPECT_TRUE(early.events().empty());
    promise->succeed(8);
    promise->fail("ignored: only the first outcome counts");
    Recorder late;
    // Subscribing after the outcome replays the stored 8 and the end, without a second run of the
    // producer.
    auto b = late.subscribe(future);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(early.events(), (Events{"v:8", "finished"}));
    EXPECT_EQ(late.events(), (Events{"v:8", "finished"}));

    // An exception that escapes the producer becomes the failure of the future, and is replayed to
    // the sink subscribed afterwards.
    auto throwing = unaflow::Publisher<int>::future([](auto) { throw std::runtime_error("no producer"); });
    std::string failure;
    auto c = throwing.sinkError([&](std::exception_ptr e) { failure = unaflow::localizedDescription(e); }, [](int) {});
    EXPECT_EQ(failure, "no producer");
}

TEST(Publisher, ACancelledFutureSubscriberGetsNothing) {
    std::optional<Promise<int, std::string>> promise;
    auto future = Ints::future([&](auto p) { promise = p; });
    Recorder recorder;
    auto handle = recorder.subscribe(future);
    handle.cancel();
    // The outcome arrives after the cancel, so neither the value nor an end may reach the
    // recorder.
    promise->succeed(1);
    EXPECT_TRUE(recorder.events().empty());
}

TEST(Publisher, SinkErrorCallsTheFailureHandlerOnlyForFailures) {
    std::vector<std::string> errors;
    std::vector<int> values;
    // This stream ends normally, so only its value handler is called; the failing one below calls
    // only its error handler. Both share the two vectors, which is why each ends up with a single
    // entry.
    auto finished = Ints::just(1).sinkError([&](std::string e) { errors.push_back(e); }, [&](int v) { values.push_back(v); });
    auto failed = Ints::fail("lost").sinkError([&](std::string e) { errors.push_back(e); }, [&](int v) { values.push_back(v); });
    EXPECT_EQ(values, std::vector<int>{1});
    EXPECT_EQ(errors, std::vector<std::string>{"lost"});
}

TEST(Publisher, SetFailureTypeLetsANeverFailingStreamJoinFailingOnes) {
    // A Never stream cannot produce an error, so widening changes only the static type; the value
    // and the normal end pass through as they are.
    auto widened = unaflow::Publisher<int, Never>::just(3).setFailureType<std::string>();
    static_assert(std::is_same_v<decltype(widened), Ints>);
    Recorder recorder;
    auto handle = recorder.subscribe(widened);
    EXPECT_EQ(recorder.events(), (Events{"v:3", "finished"}));
}

// The ordering the middlewares rely on: the subscription request in a later block on the executor,
// then each value and the end in a block of its own.
TEST(Publisher, SubscribeOnAndReceiveOnUseOneBlockPerStep) {
    auto executor = std::make_shared<unaflow::ManualExecutor>();
    int subscriptions = 0;
    auto source = Ints::create([&](auto sink) {
        ++subscriptions;
        sink->receive(1);
        sink->receive(2);
        // An empty optional marks a normal end; a failure would carry the error in it.
        sink->receiveCompletion(std::nullopt);
        return Cancellable();
    });
    Recorder recorder;
    auto handle = recorder.subscribe(source.subscribeOn(executor).receiveOn(executor));
    EXPECT_EQ(subscriptions, 0) << "subscribeOn never subscribes inline";

    // One entry for each executor block. The first block only subscribes, so it leaves the list
    // empty; the source sends everything at once there, but receiveOn queues each signal
    // separately, so 1, 2 and the end take three more blocks.
    const Events afterEachBlock[] = {{}, {"v:1"}, {"v:1", "v:2"}, {"v:1", "v:2", "finished"}};
    for (const auto& expected : afterEachBlock) {
        ASSERT_TRUE(executor->runOne());
        EXPECT_EQ(recorder.events(), expected);
    }
    EXPECT_EQ(subscriptions, 1);
    EXPECT_FALSE(executor->runOne());
}

TEST(Publisher, SubscribeOnAndReceiveOnRunOnTheirQueues) {
    auto pool = std::make_shared<unaflow::ThreadPool>(4);
    auto work = unaflow::DispatchQueue::serial("Work", pool);
    auto results = unaflow::DispatchQueue::serial("Results", pool);
    std::vector<bool> subscribedOnWork;
    std::vector<bool> deliveredOnResults;
    std::promise<void> done;
    auto source = Ints::create([&](auto sink) {
        subscribedOnWork.push_back(work->isCurrent());
        sink->receive(1);
        sink->receiveCompletion(std::nullopt);
        return Cancellable();
    });
    auto handle = source.subscribeOn(work).receiveOn(results).sink(
        [&](int) { deliveredOnResults.push_back(results->isCurrent()); },
        [&](auto) {
            deliveredOnResults.push_back(results->isCurrent());
            // Must come after the push_back above, since the test thread reads the vectors as soon
            // as this wakes it.
            done.set_value();
        });
    // Waits for the end handler on the pool. Setting the promise also makes the earlier writes
    // visible to this thread, so the vectors need no lock.
    done.get_future().get();
    EXPECT_EQ(subscribedOnWork, std::vector<bool>{true});
    EXPECT_EQ(deliveredOnResults, (std::vector<bool>{true, true}));
}

TEST(Publisher, CancelRunsTheHookOnTheCancellingThreadBeforeItReturns) {
    ManualSource<int, std::string> source;
    std::thread::id hookThread;
    int hooks = 0;
    Recorder recorder;
    auto handle = recorder.subscribe(source.publisher().onCancel([&] {
        ++hooks;
        hookThread = std::this_thread::get_id();
    }));
    source.send(1);
    // Cancelling from a second thread shows that the hook runs on the caller's thread and not on
    // the one that sent the value. The join below orders its writes to hooks and hookThread before
    // the later reads.
    std::thread canceller([&] {
        handle.cancel();
        EXPECT_EQ(hooks, 1) << "the hook ran before cancel returned";
        EXPECT_EQ(hookThread, std::this_thread::get_id());
    });
    canceller.join();
    handle.cancel();  // idempotent
    // ManualSource keeps its sinks after a cancel, so this value and the end do enter the chain,
    // which has to drop them.
    source.send(2);
    source.finish();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(source.cancels(), 1) << "the cancel reached the source once";
    EXPECT_EQ(recorder.events(), Events{"v:1"});
}

TEST(Publisher, NoCancelHookAfterTheStreamEnded) {
    int hooks = 0;
    Recorder recorder;
    {
        // just(1) finishes inside subscribe, so the stream is already over when the handle goes
        // away and the hook has nothing left to announce.
        auto handle = recorder.subscribe(Ints::just(1).onCancel([&] { ++hooks; }));
    }  // the handle is destroyed (and cancelled) after the stream finished
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(recorder.events(), (Events{"v:1", "finished"}));
}

TEST(Publisher, DestroyingTheHandleCancels) {
    ManualSource<int, std::string> source;
    int hooks = 0;
    Recorder recorder;
    {
        auto handle = recorder.subscribe(source.publisher().onCancel([&] { ++hooks; }));
        source.send(1);
        // Ownership of the subscription passes to moved, whose destruction at the end of this
        // block is what fires the hook, once.
        Cancellable moved = std::move(handle);
        EXPECT_EQ(hooks, 0) << "moving the handle does not cancel";
    }
    source.send(2);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(source.cancels(), 1);
    EXPECT_EQ(recorder.events(), Events{"v:1"});
}

TEST(Publisher, CancelDuringDeliveryStopsTheRestOfTheStream) {
    ManualSource<int, std::string> source;
    // Declared ahead of the subscription so that the value handler can capture it by reference.
    // That works because the source sends nothing until send is called, when the assignment below
    // is complete.
    Cancellable handle;
    std::vector<int> values;
    handle = source.publisher().map([](int v) { return v + 100; }).sink([&](int v) {
        values.push_back(v);
        if (v == 102) handle.cancel();  // from inside the value handler
    });
    // The inputs 1 to 4 would map to 101 to 104. The cancel made while handling 102 keeps back
    // 103, 104 and the end, even though the source goes on sending.
    for (int v = 1; v <= 4; ++v) source.send(v);
    source.finish();
    EXPECT_EQ(values, (std::vector<int>{101, 102}));
    EXPECT_EQ(source.cancels(), 1);
}

TEST(Publisher, CancelBeforeTheQueuedBlocksRunDropsThem) {
    auto executor = std::make_shared<unaflow::ManualExecutor>();
    int hooks = 0;
    Recorder recorder;
    auto handle = recorder.subscribe(Ints::create([](auto sink) {
                                         sink->receive(1);
                                         sink->receiveCompletion(std::nullopt);
                                         return Cancellable();
                                     })
                                         .subscribeOn(executor)
                                         .receiveOn(executor)
                                         .onCancel([&] { ++hooks; }));
    executor->runOne();  // subscribes: the value and the end are now queued
    handle.cancel();
    EXPECT_EQ(hooks, 1);
    // Runs whatever is still queued after the cancel; those blocks must not deliver the value or
    // the end.
    executor->drain();
    EXPECT_TRUE(recorder.events().empty());
}

TEST(Publisher, DelayHoldsEachValueAndTheEndOnTheQueue) {
    auto clock = std::make_shared<unaflow::ManualClock>();
    auto pool = std::make_shared<unaflow::ThreadPool>(2);
    auto queue = unaflow::DispatchQueue::serial("Delay", pool, unaflow::Timer::create(clock));
    ManualSource<int, std::string> source;
    Recorder recorder;
    std::vector<bool> onQueue;
    auto handle = source.publisher()
                      .filter([](const int& v) { return v != 2; })
                      .delay(1500ms, queue)
                      .sink([&](int v) {
                          onQueue.push_back(queue->isCurrent());
                          recorder.add("v:" + std::to_string(v));
                      },
                            [&](auto) { recorder.add("finished"); });
    // 1 is sent at time zero and is due at 1.5 s. The filter drops 2 before it reaches the delay.
    // 3 and the end are sent at 1 s, so both are due at 2.5 s.
    source.send(1);
    source.send(2);
    clock->advance(1s);
    source.send(3);
    source.finish();
    // The queue is serial, so this empty sync returns only after the blocks queued before it have
    // run. A value delivered too early would therefore already be recorded.
    queue->sync([] {});
    EXPECT_TRUE(recorder.events().empty()) << "not after one second";
    clock->advance(500ms);
    queue->sync([] {});
    EXPECT_EQ(recorder.events(), Events{"v:1"}) << "one and a half seconds, not two";
    clock->advance(1s);
    queue->sync([] {});
    EXPECT_EQ(recorder.events(), (Events{"v:1", "v:3", "finished"}));
    EXPECT_EQ(onQueue, (std::vector<bool>{true, true}));
}

TEST(Publisher, CancelledDelayDeliversNothingLater) {
    auto clock = std::make_shared<unaflow::ManualClock>();
    auto queue = unaflow::DispatchQueue::serial("Delay", std::make_shared<unaflow::ThreadPool>(1),
                                                unaflow::Timer::create(clock));
    Recorder recorder;
    auto handle = recorder.subscribe(Ints::just(1).delay(1s, queue));
    handle.cancel();
    // Goes past the one-second due time, so that a delay the cancel had failed to stop would show
    // up after the sync.
    clock->advance(2s);
    queue->sync([] {});
    EXPECT_TRUE(recorder.events().empty());
}

TEST(Publisher, EachSubscriptionRunsTheChainAnew) {
    ManualSource<int, std::string> source;
    auto chain = source.publisher().map([](int v) { return v * 2; });
    Recorder first;
    Recorder second;
    auto a = first.subscribe(chain);
    auto b = second.subscribe(chain);
    // Each sink subscribes to the source separately, so cancelling one leaves the other running:
    // 21 reaches both as 42, and after the cancel 1 reaches only second, as 2.
    EXPECT_EQ(source.subscriptions(), 2);
    source.send(21);
    a.cancel();
    source.send(1);
    EXPECT_EQ(first.events(), Events{"v:42"});
    EXPECT_EQ(second.events(), (Events{"v:42", "v:2"}));
}

}  // namespace
