#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom::catalogtest {

// The identifiers a paginator holds, as plain numbers, in display order.
template <class Paginator>
std::vector<std::int64_t> idValues(const Paginator& paginator) {
    std::vector<std::int64_t> ids;
    for (const auto& id : paginator.items()) ids.push_back(id.value);
    return ids;
}

// One catalog screen's middleware on the application's state against a fresh loopback backend,
// signed out unless start() is given a token.
template <class Middleware>
class CatalogScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::pointClientsAt(backend);
        start();
    }

    void start(std::optional<std::string> token = std::nullopt) {
        AppState initial(services.services());
        if (token) {
            User user = initial.userForm.user();
            user.token = token;
            initial.userForm.save(user);
        }
        test = std::make_unique<unaflow::XCTestStore<AppState>>(std::move(initial));
        middleware = test->template attach<Middleware>("Middleware");
    }

    // Until no request runs any more.
    void settle() {
        ASSERT_TRUE(testsupport::settleUntil(*test, [this] { return middleware->cancelations().empty(); }));
    }
    // Until a stalled answer has sent its first part.
    void settleIntoStall() {
        test->runUntilIdle();
        ASSERT_TRUE(backend.waitForStall());
    }

    const AppState& state() const { return *test->state(); }

    testsupport::TestBackend backend;
    roottest::FakeServices services;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test;
    std::shared_ptr<Middleware> middleware;
};

}  // namespace tessaloom::catalogtest
