/*
 * Drives the sign-in middleware through a test store against a loopback backend and checks three
 * sides of each run: the state, the requests the backend received and the actions the store
 * reduced. A test submits as the screen does, lets the work settle and then reads the results.
 * Beyond plain success it covers the stored user at a second start, repeated presses, several
 * kinds of failure, and the absence of secrets from the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "API/errors/SomeError.h"
#include "BaseKit/SomeError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/LoadUserMiddleware.h"
#include "Modules/SignIn/SignInMiddleware.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/AccountScreenChecks.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;

constexpr const char* sessionPath = "/api/v1/auth/session";
// The success tests rely on the backend knowing this pair; it answers with the user named Ann
// whose id is 1.
constexpr const char* annEmail = "ann@example.com";
constexpr const char* annPassword = "correct horse";

// The sign-in screen's road against a fresh loopback backend, with the console logger's lines kept.
class SignInMiddlewareTest : public testsupport::AccountMiddlewareTest<SignInMiddleware> {
protected:
    // Hands the base fixture the middleware's name and a test for work in progress, which here is
    // the loading value of the sign-in flow.
    SignInMiddlewareTest()
        : AccountMiddlewareTest("SignInMiddleware", [](const AppState& now) { return now.signInFlow.isLoading(); }) {}

    // What the screen does on a valid submit: the two field updates, then the command.
    void submit(const std::string& email, const std::string& password) {
        // The SignIn command is dispatched with no credentials of its own, so both form fields
        // must be in the state before it.
        test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(SignInFormFields::email(), email)));
        test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(SignInFormFields::password(), password)));
        test->dispatch(AnyAction(Actions::SignIn{}));
    }

    // Empty when the form has no alert message to show.
    std::optional<std::string> alertText() const { return testsupport::alertMessage(state().signInForm.alert); }
    std::size_t signInRequests() const { return testsupport::requestCount(backend, "POST", sessionPath); }
};

TEST_F(SignInMiddlewareTest, ValidCredentialsSignTheUserIn) {
    submit(annEmail, annPassword);
    // Checked before settle(): loading must begin with the dispatch itself, not when the answer
    // arrives.
    EXPECT_TRUE(state().signInFlow.isLoading());
    settle();

    const User& user = state().userForm.user();
    EXPECT_TRUE(state().userForm.isSignedIn());
    EXPECT_EQ(user.firstName, "Ann");
    EXPECT_EQ(user.id, User::Id{1});
    // Success clears both typed texts, so the password doesn't stay in the form's state.
    EXPECT_EQ(state().signInForm.email, "");
    EXPECT_EQ(state().signInForm.password, "");
    EXPECT_FALSE(state().signInForm.alert.isPresented());
    EXPECT_EQ(signInRequests(), 1u);
    const auto request = backend.lastRequest("POST", sessionPath);
    ASSERT_TRUE(request);
    // Compares with an absent value, so even an empty Authorization header would fail.
    EXPECT_EQ(request->header("Authorization"), std::nullopt) << "signing in sends no token";

    // The group's order: the user first, then the analytics action.
    std::vector<std::string> kinds;
    // Picks just the two kinds out of everything reduced. Comparing the whole list checks count as
    // well as order: a repeated SetUserSignedIn would give three entries and fail.
    for (const auto& logged : test->reducedActions()) {
        if (logged.value.is<Actions::SetUserSignedIn>()) kinds.push_back("SetUserSignedIn");
        if (logged.value.is<Actions::AsignIn>()) kinds.push_back("AsignIn");
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"SetUserSignedIn", "AsignIn"}));
}

TEST_F(SignInMiddlewareTest, TheSignedInUserIsRefreshedAtTheNextStart) {
    submit(annEmail, annPassword);
    settle();
    // Copied from the first store, so that the second one can be compared with it after its own
    // load.
    const std::string token = *state().userForm.user().token;

    // The next start: a new state read from the same storages, as the root container loads it.
    unaflow::XCTestStore<AppState> next(AppState(services.services()));
    // Nothing has been dispatched to this store yet, so being signed in can only come from what
    // the storages held when the state was built.
    ASSERT_TRUE(next.state()->userForm.isSignedIn()) << "the signed-in user was stored";
    const auto loader = next.attach<LoadUserMiddleware>("LoadUserMiddleware");
    next.dispatch(AnyAction(Actions::SyncUserFromKeychain{}));
    next.dispatch(AnyAction(Actions::LoadUserInfo{}));
    // Waits for the loader to finish, then runs what is still queued, so that the loaded user has
    // been reduced before the checks.
    ASSERT_TRUE(testsupport::settleUntil(next, [&] { return !loader->isLoading(); }));
    next.runUntilIdle();

    EXPECT_EQ(next.reduced<unaflow::Actions::DidLoadItem<User>>().size(), 1u);
    EXPECT_EQ(next.state()->userForm.user().firstName, "Ann");
    // The refresh must leave the stored token in place, and the request must have carried exactly
    // that token, with no prefix before it.
    EXPECT_EQ(next.state()->userForm.user().token, token);
    const auto refresh = backend.lastRequest("GET", sessionPath);
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->header("Authorization"), token);
}

TEST_F(SignInMiddlewareTest, OneRequestPerLoading) {
    submit(annEmail, annPassword);
    test->dispatch(AnyAction(Actions::SignIn{}));  // a second press while the first runs
    // Gives the second press its turn before the wait for the answer; the request count shows that
    // it was dropped.
    test->runUntilIdle();
    settle();
    EXPECT_EQ(signInRequests(), 1u);
    EXPECT_TRUE(state().userForm.isSignedIn());

    // After the first has ended, a new command sends a new request.
    test->dispatch(AnyAction(Actions::SignIn{}));
    // The first success has emptied the form, so this command runs with blank texts. Only the
    // number of requests is checked, not the outcome.
    settle();
    EXPECT_EQ(signInRequests(), 2u);
}

TEST_F(SignInMiddlewareTest, FailuresBecomeTheAlertAndKeepTheTypedTexts) {
    // A well-formed user with no token in it, to reach the failure that comes after decoding has
    // succeeded.
    const std::string userWithoutToken = R"({"user":{"id":1,"first_name":"Ann","accounts":[]}})";
    struct Row {
        const char* name;
        // Without a fault the backend judges the credentials itself, which is how the wrong
        // password gets its 401.
        std::optional<testsupport::BackendFault> fault;
        std::string password;
        std::optional<std::string> alert;  // none: any non-empty text
    };
    const std::vector<Row> rows{
        {"wrong password (401)", std::nullopt, "wrong horse", std::nullopt},
        {"an HTML error page", testsupport::BackendFault::answer(502, "<html><body>Bad gateway</body></html>", "text/html"),
         annPassword, api::SomeError::text},
        {"a server error in JSON", testsupport::BackendFault::answer(500, R"({"error":"Sessions are down"})"), annPassword,
         std::nullopt},
        {"an answer without a session token", testsupport::BackendFault::answer(200, userWithoutToken), annPassword,
         basekit::SomeError().localizedDescription()},
        {"an undecodable user", testsupport::BackendFault::answer(200, "[1, 2, 3]"), annPassword, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Called for each row ahead of the fault and the submit, since the checks below need a
        // state with no alert, user or sign-in action from the row before.
        start();
        if (row.fault) backend.injectFault("POST", sessionPath, *row.fault);
        submit(annEmail, row.password);
        settle();

        // A failure must end loading too; a flow left loading would make the middleware ignore the
        // next press.
        EXPECT_FALSE(state().signInFlow.isLoading());
        expectFailureAlert(state().signInForm.alert, row.alert);
        EXPECT_EQ(state().signInForm.email, annEmail) << "the typed texts stay for another try";
        EXPECT_EQ(state().signInForm.password, row.password);
        EXPECT_FALSE(state().userForm.isSignedIn());
        EXPECT_TRUE(test->reduced<Actions::SetUserSignedIn>().empty());
    }
}

TEST_F(SignInMiddlewareTest, NoPasswordOrTokenReachesTheLog) {
    submit(annEmail, annPassword);
    settle();
    ASSERT_TRUE(state().userForm.isSignedIn());
    const std::string token = *state().userForm.user().token;
    // An empty text is found at position 0 of any string, so with an empty token the searches
    // below would fail for a misleading reason.
    ASSERT_FALSE(token.empty());
    test->runUntilIdle();

    const std::string printed = log.all();
    // These two finds come first because an empty log would pass the searches for absent secrets
    // without proving anything.
    EXPECT_NE(printed.find("SetUserSignedIn"), std::string::npos) << "the logger saw the sign-in";
    EXPECT_NE(printed.find("<redacted>"), std::string::npos);
    EXPECT_EQ(printed.find(annPassword), std::string::npos);
    EXPECT_EQ(printed.find(token), std::string::npos);
    // The store's own descriptions of the actions are a second way out for a secret, so each is
    // searched apart from the printed lines.
    for (const auto& description : test->reducedDescriptions()) {
        EXPECT_EQ(description.find(annPassword), std::string::npos) << description;
        EXPECT_EQ(description.find(token), std::string::npos) << description;
    }
}

}  // namespace
}  // namespace tessaloom
