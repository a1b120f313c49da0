/*
 * Checks what becomes of a fatal message under a handler that throws, one that returns, and the
 * default one. The first two tests swap handlers by scope and catch FatalStop; the death tests run
 * in a child process, so the handler set there does not reach this one.
 */
#include "Platform/FatalError.h"

#include "FatalStop.h"

#include <gtest/gtest.h>

namespace {

using platform::FatalError;

TEST(FatalErrorTest, ReplacedHandlerReceivesTheMessage) {
    platformtests::ThrowingFatalHandler handler;
    try {
        FatalError::raise("Object value can not be converted");
        FAIL() << "raise returned";
    } catch (const platformtests::FatalStop& stop) {
        EXPECT_STREQ(stop.what(), "Object value can not be converted");
    }
}

TEST(FatalErrorTest, ScopedHandlerPutsThePreviousOneBack) {
    std::string seen;
    {
        FatalError::ScopedHandler outer([&seen](const std::string& message) {
            seen = "outer:" + message;
            throw platformtests::FatalStop(message);
        });
        {
            platformtests::ThrowingFatalHandler inner;
        }
        // Both handlers throw FatalStop, so the throw alone would not tell which one ran; the
        // prefix stored in seen does.
        EXPECT_THROW(FatalError::raise("after"), platformtests::FatalStop);
    }
    EXPECT_EQ(seen, "outer:after");
}

using FatalErrorDeathTest = ::testing::Test;

TEST_F(FatalErrorDeathTest, DefaultHandlerWritesTheMessageAndAborts) {
    EXPECT_DEATH(FatalError::raise("Object not found by key BASE_API_KEY"),
                 "Fatal error: Object not found by key BASE_API_KEY");
}

TEST_F(FatalErrorDeathTest, HandlerThatReturnsStillEndsTheProcess) {
    EXPECT_DEATH(
        {
            FatalError::setHandler([](const std::string&) {});
            FatalError::raise("cannot go on");
        },
        "Fatal error: cannot go on");
}

}  // namespace
