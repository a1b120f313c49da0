/*
 * Drives the forgot-password middleware through a test store and checks both ends: the request
 * that reaches the loopback backend, and the actions and state that come back. A test types the
 * address into the form, dispatches the command, lets the work settle and then reads the backend's
 * record, the log of reduced actions and the form. For the failure cases a fault is planted in the
 * backend before the submit, so that the request runs into it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "API/errors/SomeError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/ForgotPassword/ForgotPasswordFlow.h"
#include "Modules/ForgotPassword/ForgotPasswordForm.h"
#include "Modules/ForgotPassword/ForgotPasswordMiddleware.h"
#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/AccountScreenChecks.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;

constexpr const char* resetPath = "/api/v1/auth/password_reset";

// The password-reset screen's road against a fresh loopback backend.
class ForgotPasswordMiddlewareTest : public testsupport::AccountMiddlewareTest<ForgotPasswordMiddleware> {
protected:
    ForgotPasswordMiddlewareTest()
        : AccountMiddlewareTest("ForgotPasswordMiddleware", [](const AppState& now) { return now.forgotPasswordFlow.isLoading(); }) {}

    // What the screen does on a valid submit: the address, then the command.
    void submit(const std::string& email) {
        // The command carries no address, so the form must hold it before the command is
        // dispatched.
        test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(ForgotPasswordFormFields::email(), email)));
        test->dispatch(AnyAction(Actions::SendForgotPassword{}));
    }

    std::size_t resetRequests() const { return testsupport::requestCount(backend, "POST", resetPath); }
};

TEST_F(ForgotPasswordMiddlewareTest, TheAddressIsSentAsTypedOncePerLoading) {
    const std::string typed = "Ann@Example.com ";
    submit(typed);
    test->dispatch(AnyAction(Actions::SendForgotPassword{}));  // a second press while the first runs
    EXPECT_TRUE(state().forgotPasswordFlow.isLoading());
    test->runUntilIdle();
    settle();

    // Two commands were dispatched but the second came while the flow was loading, so it must not
    // add a request.
    EXPECT_EQ(resetRequests(), 1u);
    const auto request = backend.lastRequest("POST", resetPath);
    ASSERT_TRUE(request);
    // Nothing on the way trims the address; the API client lower-cases every address it sends.
    EXPECT_EQ(nlohmann::json::parse(request->body).value("email", ""), "ann@example.com ");
    // Success empties the address, which is why the second round below has to type it again.
    EXPECT_EQ(state().forgotPasswordForm.email, "");

    // Only these two kinds are collected, in the order they were reduced, so the comparison checks
    // both their order and that each came exactly once.
    std::vector<std::string> kinds;
    for (const auto& logged : test->reducedActions()) {
        if (logged.value.is<Actions::DidResetPassword>()) kinds.push_back("DidResetPassword");
        if (logged.value.is<Actions::AforgotPassword>()) kinds.push_back("AforgotPassword");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"DidResetPassword", "AforgotPassword"}));

    submit("ann@example.com");
    settle();
    EXPECT_EQ(resetRequests(), 2u) << "after the first has ended, a new command sends a new request";
}

TEST_F(ForgotPasswordMiddlewareTest, FailuresBecomeTheAlertAndKeepTheAddress) {
    struct Row {
        const char* name;
        testsupport::BackendFault fault;
        std::optional<std::string> alert;  // none: any non-empty text
    };
    // Only the HTML row pins the exact text: its body has no JSON error to quote, so the general
    // text is expected. The JSON rows accept any non-empty alert.
    const std::vector<Row> rows{
        {"an address the backend refuses", testsupport::BackendFault::answer(422, R"({"errors":{"email":["is invalid"]}})"),
         std::nullopt},
        {"401", testsupport::BackendFault::answer(401, R"({"error":"Not allowed"})"), std::nullopt},
        {"an HTML error page", testsupport::BackendFault::answer(502, "<html><body>Bad gateway</body></html>", "text/html"),
         api::SomeError::text},
        {"a server error in JSON", testsupport::BackendFault::answer(503, R"({"error":"Mail is down"})"), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        backend.injectFault("POST", resetPath, row.fault);
        submit("ann@example.com");
        settle();

        expectFailureAlert(state().forgotPasswordForm.alert, row.alert);
        EXPECT_EQ(state().forgotPasswordForm.email, "ann@example.com") << "the typed address stays for another try";
        // A success action here would clear the address and replace the failure with the success
        // alert.
        EXPECT_TRUE(test->reduced<Actions::DidResetPassword>().empty());
    }
}

}  // namespace
}  // namespace tessaloom
