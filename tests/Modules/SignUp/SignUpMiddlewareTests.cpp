/*
 * Runs sign-up from the dispatched command to the HTTP request and back, and checks the request
 * body, the resulting state, the order of the follow-up actions and the console log. The fixture
 * fills in a name before each test; submit() then makes the same dispatches as the screen, and
 * settle() waits for the answer. Loading is checked before settle(), everything that depends on
 * the backend after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "API/errors/SomeError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/Root/AppState.h"
#include "Modules/SignUp/SignUpMiddleware.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Modules/SignUp/SignUpFlow.h"
#include "Modules/SignUp/SignUpForm.h"
#include "tests/support/app/AccountScreenChecks.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;

constexpr const char* registrationPath = "/api/v1/auth/registration";
constexpr const char* newEmail = "new@example.com";
constexpr const char* newPassword = "correct horse";

// The sign-up screen's road against a fresh loopback backend, with the console logger's lines kept.
class SignUpMiddlewareTest : public testsupport::AccountMiddlewareTest<SignUpMiddleware> {
protected:
    // The predicate picks out the sign-up flow's loading flag, which the shared account fixture
    // cannot know by itself.
    SignUpMiddlewareTest()
        : AccountMiddlewareTest("SignUpMiddleware", [](const AppState& now) { return now.signUpFlow.isLoading(); }) {}

    void SetUp() override {
        // The base has to go first: withName() dispatches through test, which the base provides.
        AccountMiddlewareTest::SetUp();
        withName();
    }

    // A name in the form must never travel: the request has no field for it.
    void withName() {
        // The unusual surname is a marker: the creation test searches the raw request body for it,
        // so the name would be noticed under any key.
        test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(SignUpFormFields::name(), std::string("Ann Secretname"))));
    }

    // What the screen does on a valid submit: three field updates, then the command.
    void submit(const std::string& email, const std::string& password, const std::string& confirm) {
        test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(SignUpFormFields::email(), email)));
        test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(SignUpFormFields::password(), password)));
        test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(SignUpFormFields::confirm(), confirm)));
        // The command carries no texts, so the three updates must come before it; the request is
        // built from what the form holds by then.
        test->dispatch(AnyAction(Actions::SignUp{}));
    }

    // Counts what actually reached the backend, which is how the tests tell a command that was
    // ignored from one that was sent.
    std::size_t registrations() const { return testsupport::requestCount(backend, "POST", registrationPath); }
};

TEST_F(SignUpMiddlewareTest, ANewAccountIsCreatedAndTheUserStaysSignedOut) {
    submit(newEmail, newPassword, newPassword);
    // Holds already before settle(), since the command is reduced at dispatch while the answer is
    // still to come.
    EXPECT_TRUE(state().signUpFlow.isLoading());
    settle();

    EXPECT_EQ(registrations(), 1u);
    const auto request = backend.lastRequest("POST", registrationPath);
    ASSERT_TRUE(request);
    const auto body = nlohmann::json::parse(request->body);
    EXPECT_EQ(body.value("email", ""), newEmail);
    EXPECT_EQ(body.value("password", ""), newPassword);
    EXPECT_EQ(body.value("password_confirmation", ""), newPassword);
    EXPECT_EQ(request->body.find("Secretname"), std::string::npos) << "the name never travels";
    // Registration is sent without credentials, as nobody is signed in at this point.
    EXPECT_EQ(request->header("Authorization"), std::nullopt);

    EXPECT_FALSE(state().userForm.isSignedIn());
    // Checked beside the state, so even a sign-in that was undone again before the end would be
    // noticed.
    EXPECT_TRUE(test->reduced<Actions::SetUserSignedIn>().empty());
    EXPECT_EQ(state().signUpForm.email, "");
    EXPECT_EQ(state().signUpForm.password, "");
    EXPECT_EQ(state().signUpForm.name, "");

    std::vector<std::string> kinds;
    // Only these two kinds are collected, so the test fixes their order and that each occurs once,
    // and does not depend on whatever else was reduced.
    for (const auto& logged : test->reducedActions()) {
        if (logged.value.is<Actions::UserSignedUp>()) kinds.push_back("UserSignedUp");
        if (logged.value.is<Actions::AsignUp>()) kinds.push_back("AsignUp");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"UserSignedUp", "AsignUp"}));

    // Neither password is ever printed: both paths are secret.
    const std::string printed = log.all();
    // Shows that secret updates were really printed in redacted form. Without it, the next check
    // would also pass on an empty log.
    EXPECT_NE(printed.find("<redacted>"), std::string::npos);
    EXPECT_EQ(printed.find(newPassword), std::string::npos);
}

TEST_F(SignUpMiddlewareTest, OneRequestPerLoading) {
    submit(newEmail, newPassword, newPassword);
    // The flow is still loading from the first command, so this one must not lead to a request of
    // its own.
    test->dispatch(AnyAction(Actions::SignUp{}));  // a second press while the first runs
    test->runUntilIdle();
    settle();
    EXPECT_EQ(registrations(), 1u);

    // Once the first run is over the guard has to let go: one request from before plus this one
    // makes 2. A different address is used because newEmail is registered by now.
    submit("other@example.com", newPassword, newPassword);
    settle();
    EXPECT_EQ(registrations(), 2u);
}

TEST_F(SignUpMiddlewareTest, FailuresBecomeTheAlertAndKeepTheTypedTexts) {
    struct Row {
        const char* name;
        // Empty means the backend answers by its own rules, as for the address that is already
        // taken.
        std::optional<testsupport::BackendFault> fault;
        bool registerFirst;  // the address is taken already
        std::optional<std::string> alert;  // none: any non-empty text
    };
    const std::vector<Row> rows{
        {"an address the backend refuses", std::nullopt, true, std::nullopt},
        {"401", testsupport::BackendFault::answer(401, R"({"error":"Not allowed"})"), false, std::nullopt},
        {"an HTML error page", testsupport::BackendFault::answer(502, "<html><body>Bad gateway</body></html>", "text/html"),
         false, api::SomeError::text},
        {"a server error in JSON", testsupport::BackendFault::answer(500, R"({"error":"Registrations are down"})"), false,
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        // The name is entered again because start() sets up the test anew for each row, and
        // SetUp() ran only once.
        withName();
        if (row.registerFirst) {
            submit(newEmail, newPassword, newPassword);
            settle();
            // The first registration succeeds and may leave its own alert behind. It is dismissed
            // here, addressed to the sign-up flow, so that the alert checked below can come only
            // from the refused second attempt.
            test->dispatch(AnyAction(unaflow::Actions::UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus::dismissed(),
                                                                         SignUpFlow::id())));
        }
        // Injected just before the attempt under test, so that no earlier request of the row can
        // use it up.
        if (row.fault) backend.injectFault("POST", registrationPath, *row.fault);
        // All three texts are entered again, which the first row needs: its successful
        // registration has emptied the e-mail and the password.
        submit(newEmail, newPassword, newPassword);
        settle();

        expectFailureAlert(state().signUpForm.alert, row.alert);
        EXPECT_EQ(state().signUpForm.email, newEmail) << "the typed texts stay for another try";
        EXPECT_EQ(state().signUpForm.password, newPassword);
        EXPECT_EQ(state().signUpForm.confirm, newPassword);
    }
}

}  // namespace
}  // namespace tessaloom
