#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Unaflow/alerts/AlertBuilder.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

// What the account screens' middleware tests read back: the requests the backend got, the text of
// the alert a form shows, and every line the console logger printed; and their common fixture.
namespace testsupport {

inline std::size_t requestCount(const TestBackend& backend, std::string_view method, std::string_view path) {
    std::size_t count = 0;
    for (const auto& request : backend.requests()) count += request.method == method && request.path == path;
    return count;
}

// The message of a presented alert; none while it is dismissed.
inline std::optional<std::string> alertMessage(const unaflow::AlertBuilder::AlertStatus& alert) {
    if (!alert.isPresented()) return std::nullopt;
    return unaflow::AlertBuilder::buildAlert(*alert.status.style()).message;
}

// Every line the console logger would print.
struct CapturedLog {
    std::shared_ptr<std::mutex> mutex = std::make_shared<std::mutex>();
    std::shared_ptr<std::string> text = std::make_shared<std::string>();
    unaflow::ConsoleDebugLogger::Output output() const {
        return [mutex = mutex, text = text](std::string_view line) {
            std::lock_guard lock(*mutex);
            *text += line;
        };
    }
    std::string all() const {
        std::lock_guard lock(*mutex);
        return *text;
    }
};

// An account screen's middleware against a fresh loopback backend: a store with the application's
// state, the middleware attached under its class name, and every line the console logger printed.
// A fixture derives from it and adds what its screen submits.
template <class Middleware>
class AccountMiddlewareTest : public ::testing::Test {
protected:
    // `label`: the middleware's queue label (its class name); `isLoading`: whether the screen's flow
    // still waits for the request.
    AccountMiddlewareTest(std::string label, std::function<bool(const tessaloom::AppState&)> isLoading)
        : label_(std::move(label)), isLoading_(std::move(isLoading)) {}

    void SetUp() override {
        pointClientsAt(backend);
        start();
    }

    // A new store and middleware over the same backend, as a new test row needs.
    void start() {
        middleware.reset();
        test.reset();
        const auto logger = std::make_shared<unaflow::ConsoleDebugLogger>(
            std::vector<std::shared_ptr<const unaflow::ActionFilter>>{unaflow::ActionFilter::verbose()},
            std::make_shared<unaflow::StringDescribingActionDescriptor>(), log.output());
        test = std::make_unique<unaflow::XCTestStore<tessaloom::AppState>>(
            tessaloom::AppState(services.services()), std::vector<std::shared_ptr<unaflow::ActionLogger>>{logger});
        middleware = test->template attach<Middleware>(label_);
    }

    // Until the request has ended.
    void settle() {
        ASSERT_TRUE(settleUntil(*test, [this] { return middleware->cancelations().empty() && !isLoading_(state()); }));
    }

    const tessaloom::AppState& state() const { return *test->state(); }

    // A failed request: the screen's alert shows `expected` (any non-empty text when none is given),
    // and nobody was signed out.
    void expectFailureAlert(const unaflow::AlertBuilder::AlertStatus& alert, const std::optional<std::string>& expected) {
        const auto text = alertMessage(alert);
        ASSERT_TRUE(text.has_value()) << "the failure shows as the screen's alert";
        if (expected) {
            EXPECT_EQ(*text, *expected);
        } else {
            EXPECT_FALSE(text->empty());
        }
        EXPECT_TRUE(test->template reduced<tessaloom::Actions::Logout>().empty()) << "a failure here is an alert, never a sign-out";
    }

    TestBackend backend;
    tessaloom::roottest::FakeServices services;
    CapturedLog log;
    std::unique_ptr<unaflow::XCTestStore<tessaloom::AppState>> test;
    std::shared_ptr<Middleware> middleware;

private:
    std::string label_;
    std::function<bool(const tessaloom::AppState&)> isLoading_;
};

}  // namespace testsupport
