/*
 * Checks how subjects pass what is sent to their subscribers. A value goes, during the send, to
 * those subscribed at that moment and is not kept for later ones, whereas a failure is remembered.
 * The sinks write to local logs and counters through captured references, and their handles stay
 * in scope to keep them subscribed. Send actions are plain function objects that keep the sending
 * side usable by themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "UnaflowCore/runtime/ObservableObjectPublisher.h"
#include "UnaflowCore/runtime/PassthroughSubject.h"

namespace {

using unaflow::Completion;
using unaflow::PassthroughSubject;

TEST(PassthroughSubject, ValuesReachTheCurrentSubscribersInOrderAndNoLaterOne) {
    PassthroughSubject<int, std::string> subject;
    std::vector<std::string> log;
    auto first = subject.publisher().sink([&](int v) { log.push_back("a" + std::to_string(v)); },
                                          [&](auto failure) { log.push_back("a:" + failure.value_or("done")); });
    subject.send(1);
    auto second = subject.publisher().sink([&](int v) { log.push_back("b" + std::to_string(v)); },
                                           [&](auto failure) { log.push_back("b:" + failure.value_or("done")); });
    subject.send(2);
    first.cancel();
    subject.send(3);
    subject.send(Completion<std::string>::failed("boom"));
    subject.send(4);
    // The subject has already failed, so this subscriber gets the stored failure at once, logged
    // as c:boom, and no values.
    auto late = subject.publisher().sink([&](int v) { log.push_back("c" + std::to_string(v)); },
                                         [&](auto failure) { log.push_back("c:" + failure.value_or("done")); });
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2", "b3", "b:boom", "c:boom"}));
}

TEST(PassthroughSubject, ASubscriberMaySendFromInsideItsHandler) {
    PassthroughSubject<int> subject;
    std::vector<int> seen;
    auto handle = subject.publisher().sink([&](int v) {
        seen.push_back(v);
        // The nested send starts while send(1) is still delivering, so it must neither deadlock
        // nor be lost. The check on 1 ends the recursion after one round.
        if (v == 1) subject.send(2);
    });
    subject.send(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(SendAction, TwoSubscribersGetEachCallOnce) {
    PassthroughSubject<std::monostate> subject;
    unaflow::ObservableObjectPublisher object;
    int subjectCount[2] = {0, 0};
    int objectCount[2] = {0, 0};
    auto s0 = subject.publisher().sink([&](std::monostate) { ++subjectCount[0]; });
    auto s1 = subject.publisher().sink([&](std::monostate) { ++subjectCount[1]; });
    auto o0 = object.publisher().sink([&](std::monostate) { ++objectCount[0]; });
    auto o1 = object.publisher().sink([&](std::monostate) { ++objectCount[1]; });

    std::function<void()> sendSubject;
    std::function<void()> sendObject;
    {
        // The actions hold what they send through: the originals may go.
        PassthroughSubject<std::monostate> copy = subject;
        // The subscriptions were made on subject, yet two calls through this action raise both
        // subject counters to 2: copies share their subscribers.
        sendSubject = copy.sendAction();
        sendObject = object.sendAction();
    }
    sendSubject();
    sendSubject();
    sendObject();
    EXPECT_EQ(subjectCount[0], 2);
    EXPECT_EQ(subjectCount[1], 2);
    EXPECT_EQ(objectCount[0], 1);
    EXPECT_EQ(objectCount[1], 1);
}

}  // namespace
