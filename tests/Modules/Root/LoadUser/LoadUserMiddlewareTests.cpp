/*
 * Drives the session refresh end to end: an action dispatched to a test store sets the attached
 * middleware to work against a loopback backend, and the tests then check the reduced actions, the
 * stored user and the recorded request. A test must call start() first, because the other helpers
 * dereference the store and middleware it creates. load() then sends the action, and settle() has
 * to finish before results are read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/LoadUserMiddleware.h"
#include "Modules/Root/RootFlow.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;

constexpr const char* userPath = "/api/v1/auth/session";

// The refresh against a fresh loopback backend, with a stored user whose token the test chooses.
class LoadUserMiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::pointClientsAt(backend); }

    // The user is saved before the state moves into the store, so the token is in place without
    // any action being recorded. "Stored" differs from the names in the backend's answers, which
    // shows whether a refresh took effect. Calling this again replaces both store and middleware.
    void start(const std::string& token) {
        AppState initial(services.services());
        User user = initial.userForm.user();
        user.token = token;
        user.firstName = "Stored";
        initial.userForm.save(user);
        test = std::make_unique<unaflow::XCTestStore<AppState>>(std::move(initial));
        middleware = test->attach<LoadUserMiddleware>("LoadUserMiddleware");
    }

    void load() { test->dispatch(AnyAction(Actions::LoadUserInfo{})); }

    // Until no request is on its way.
    void settle() {
        // A failed ASSERT here returns from settle() only; the test is marked failed, but its body
        // carries on.
        ASSERT_TRUE(testsupport::settleUntil(*test, [this] { return !middleware->isLoading(); }));
        test->runUntilIdle();
    }

    const AppState& state() const { return *test->state(); }
    std::vector<unaflow::Actions::DidLoadItem<User>> loadedUsers() const {
        return test->reduced<unaflow::Actions::DidLoadItem<User>>();
    }

    // Members are destroyed in reverse order, so the middleware pointer and the store go before
    // the services and backend.
    testsupport::TestBackend backend;
    roottest::FakeServices services;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test;
    std::shared_ptr<LoadUserMiddleware> middleware;
};

TEST_F(LoadUserMiddlewareTest, AnAcceptedTokenRefreshesTheStoredUser) {
    const std::string token = backend.tokenFor(1);
    start(token);
    load();
    settle();

    const auto loaded = loadedUsers();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, std::optional<unaflow::AnyHashable>(unaflow::AnyHashable(RootFlow::id())));
    EXPECT_EQ(state().userForm.user().firstName, "Ann") << "UserForm stores a user loaded for the root flow";
    EXPECT_EQ(state().userForm.user().token, token);
    const auto request = backend.lastRequest("GET", userPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("Authorization"), token);
}

TEST_F(LoadUserMiddlewareTest, ANewerRequestReplacesASlowOne) {
    const std::string token = backend.tokenFor(1);
    start(token);
    const std::string stale = R"({"user":{"id":1,"first_name":"Stale","accounts":[]}})";
    backend.injectFault("GET", userPath, testsupport::BackendFault::stall(stale, 10));
    load();
    test->runUntilIdle();
    // Ensures that the two requests really overlap, and that the first one has taken the fault
    // before the second is sent.
    ASSERT_TRUE(backend.waitForStall()) << "the first answer is on its way";
    load();
    settle();
    // Released only after the newer answer is stored, so a late "Stale" would overwrite "Ann" and
    // be noticed.
    backend.releaseStalls();
    // Give a stale answer that escaped cancellation every chance to arrive.
    for (int turn = 0; turn < 50; ++turn) {
        test->runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    const auto loaded = loadedUsers();
    ASSERT_EQ(loaded.size(), 1u) << "only the newest request's answer is dispatched";
    EXPECT_EQ(loaded[0].item.firstName, "Ann");
    EXPECT_EQ(state().userForm.user().firstName, "Ann");
    EXPECT_EQ(state().userForm.user().token, token);
}

TEST_F(LoadUserMiddlewareTest, AFailureIsPrintedOnOneLineAndChangesNothing) {
    struct Row {
        const char* name;
        bool signedIn;
        std::optional<testsupport::BackendFault> fault;
    };
    const std::vector<Row> rows{
        {"signed out: sent with an empty token, answered 401", false, std::nullopt},
        {"a rejected token", true, testsupport::BackendFault::answer(401, R"({"error":"Your session has\nexpired"})")},
        {"an HTML error page", true, testsupport::BackendFault::answer(503, "<html>\n<body>down</body>\n</html>", "text/html")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The backend outlives each row, so earlier requests would spoil the count below.
        backend.clearRequests();
        start(row.signedIn ? backend.tokenFor(2) : "");
        if (row.fault) backend.injectFault("GET", userPath, *row.fault);
        const User before = state().userForm.user();
        test->clearReducedActions();

        ::testing::internal::CaptureStdout();
        load();
        settle();
        const std::string printed = ::testing::internal::GetCapturedStdout();

        EXPECT_EQ(backend.requests().size(), 1u) << "the request goes out, signed in or not";
        // Needed before the next check: on empty output, size() - 1 wraps to npos, which is also
        // what find() returns, so the comparison would pass.
        ASSERT_FALSE(printed.empty());
        // The first newline must be the last character: "ab\n" gives 2 and 2, while "a\nb\n" gives
        // 1 and 3.
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "exactly one line: " << printed;
        const auto reduced = test->reducedActions();
        ASSERT_EQ(reduced.size(), 1u) << "nothing is dispatched after LoadUserInfo";
        EXPECT_TRUE(reduced[0].value.is<Actions::LoadUserInfo>());
        EXPECT_EQ(state().userForm.user(), before);
    }
}

}  // namespace
}  // namespace tessaloom
