/*
 * Sends account commands through the real middlewares to a loopback backend and checks the request
 * that arrives, the state and alerts it leaves behind, and what the logger prints. A dispatched
 * command becomes a request, the answer comes back as further actions, and settle() waits for that
 * round trip before a test reads the state. commands() is the shared table: tests index it in the
 * order name, e-mail, password, deletion, and pair it with tables of their own by position.
 * start() replaces the store and the middlewares, while the fixture's backend and its request
 * record last for the whole test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "API/errors/SomeError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Modules/EditEmail/EditEmailForm.h"
#include "Modules/EditEmail/EditEmailMiddleware.h"
#include "Modules/EditName/EditNameMiddleware.h"
#include "Modules/EditPassword/EditPasswordForm.h"
#include "Modules/EditPassword/EditPasswordMiddleware.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/RootRouting.h"
#include "Modules/UserProfile/UserProfileMiddleware.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"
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
using json = nlohmann::json;

// The password the backend accepts for Ann; the refusal test sends a different one to be turned
// down.
constexpr const char* annPassword = "correct horse";
// Serves two commands, the name change by PUT and the deletion by DELETE, so requests are counted
// by method and path together.
constexpr const char* userPath = "/api/v1/users/1";
constexpr const char* emailPath = "/api/v1/auth/email";
constexpr const char* passwordPath = "/api/v1/auth/password";
constexpr const char* sessionPath = "/api/v1/auth/session";

// One account request of the profile or of a sheet: the command that starts it, where it goes, and
// how the test can tell it has ended.
struct Command {
    const char* name;
    AnyAction action;
    const char* method;
    const char* path;
    // True while the command's flow still shows it running. It may be empty, as for the profile
    // reload, whose flow does not return to none after a success.
    std::function<bool(const AppState&)> busy;
};

// The values are meant to succeed: the e-mail and password changes carry the right current
// password, and the new password matches its confirmation. An entry inserted in the middle would
// shift the indices used below and break the pairing with `bodies` and `screens`.
std::vector<Command> commands() {
    return {
        {"edit name", AnyAction(Actions::UpdateUserName{"Bo"}), "PUT", userPath,
         [](const AppState& state) { return state.editNameFlow.isUpdating(); }},
        {"edit e-mail", AnyAction(Actions::UpdateUserEmail{"ann.new@example.com", annPassword}), "PUT", emailPath,
         [](const AppState& state) { return state.editEmailFlow.isUpdating(); }},
        {"edit password", AnyAction(Actions::UpdateUserPassword{annPassword, "battery staple", "battery staple"}), "PUT",
         passwordPath, [](const AppState& state) { return state.editPasswordFlow.isUpdating(); }},
        {"delete account", AnyAction(Actions::DeleteUser{}), "DELETE", userPath,
         [](const AppState& state) { return state.userProfileFlow.value == UserProfileFlow::Value::deleteUser; }},
    };
}

// The success alerts as the sheets' containers register them, with texts the tests can tell apart.
void registerSuccessAlertsForTest() {
    using unaflow::AlertBuilder;
    // Ties an alert id to its text. No sheet container runs in these tests, so one that reads a
    // success message has to register it first.
    AlertBuilder::registerAlert(EditEmailForm::AlertId::successEditEmail, [] {
        return AlertBuilder::AlertStyle::customDismiss("Success", "e-mail sent", unaflow::Alert::Button::standard("Ok"));
    });
    AlertBuilder::registerAlert(EditPasswordForm::AlertId::successEditPassword, [] {
        return AlertBuilder::AlertStyle::customDismiss("Success", "password changed", unaflow::Alert::Button::standard("Ok"));
    });
}

// The profile and its three sheets against a fresh loopback backend, with Ann signed in: the store,
// the four middlewares, and the console logger writing into a capture.
class AccountEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::pointClientsAt(backend);
        start();
    }

    // A new store; `token` none signs Ann in with a token the backend knows.
    void start(std::optional<std::string> token = std::nullopt) {
        // The fixture lets go of the old middlewares before the store they were attached to, and
        // of both before new ones are built. On the first call the pointers are empty and the
        // resets do nothing.
        profile.reset();
        name.reset();
        email.reset();
        password.reset();
        test.reset();
        // Each new store gets a new logger, but they write into the same capture, so the log
        // continues across calls to start().
        const auto logger = std::make_shared<unaflow::ConsoleDebugLogger>(
            std::vector<std::shared_ptr<const unaflow::ActionFilter>>{unaflow::ActionFilter::verbose()},
            std::make_shared<unaflow::StringDescribingActionDescriptor>(), log.output());
        AppState state(services.services());
        // Ann is saved into the form directly, before the store exists, so signing her in leaves
        // no action in its record. value_or() evaluates its argument in either case, so the
        // fixture's backend is asked for a token even when one is passed in.
        state.userForm.save(User(token.value_or(backend.tokenFor(1)), User::Id{1}, "Ann",
                                 {Account{Account::Id{11}, "ann@example.com", AuthProvider::email, true}}));
        test = std::make_unique<unaflow::XCTestStore<AppState>>(std::move(state),
                                                               std::vector<std::shared_ptr<unaflow::ActionLogger>>{logger});
        profile = test->attach<UserProfileMiddleware>("UserProfileMiddleware");
        name = test->attach<EditNameMiddleware>("EditNameMiddleware");
        email = test->attach<EditEmailMiddleware>("EditEmailMiddleware");
        password = test->attach<EditPasswordMiddleware>("EditPasswordMiddleware");
    }

    // A middleware holds an entry in cancelations() while its request runs, so four empty
    // collections mean that nothing is in flight.
    bool idle() const {
        return profile->cancelations().empty() && name->cancelations().empty() && email->cancelations().empty() &&
               password->cancelations().empty();
    }

    // Until every request has ended and `done` holds.
    void settle(const std::function<bool(const AppState&)>& busy = {}) {
        // Idle middlewares alone are not enough for a command whose flow must also come to rest,
        // which is what `busy` adds; an empty `busy` drops that condition. A failed wait leaves
        // settle() alone, so the test body carries on.
        ASSERT_TRUE(testsupport::settleUntil(*test, [&] { return idle() && !(busy && busy(state())); }));
    }

    const AppState& state() const { return *test->state(); }
    // Counts what the fixture's backend has recorded since it was created or last cleared; start()
    // does not set it back to zero.
    std::size_t requests(const Command& command) const { return testsupport::requestCount(backend, command.method, command.path); }

    // Declared first and so destroyed last: the middleware handles and the store are released
    // before the server that answers them, and also before the log.
    testsupport::TestBackend backend;
    roottest::FakeServices services;
    testsupport::CapturedLog log;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test;
    std::shared_ptr<UserProfileMiddleware> profile;
    std::shared_ptr<EditNameMiddleware> name;
    std::shared_ptr<EditEmailMiddleware> email;
    std::shared_ptr<EditPasswordMiddleware> password;
};

TEST_F(AccountEditingTest, EachCommandSendsItsRequestWithTheTokenAndTheTypedValues) {
    // One entry per command, in the order of commands(). The null json in the last place stands
    // for a request without a body.
    const std::vector<json> bodies{
        json{{"first_name", "Bo"}},
        json{{"new_email", "ann.new@example.com"}, {"password", annPassword}},
        json{{"current_password", annPassword}, {"password", "battery staple"}, {"password_confirmation", "battery staple"}},
        json(),
    };
    const auto all = commands();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Command& command = all[i];
        SCOPED_TRACE(command.name);
        start();
        // Read after start(), which signs Ann in anew. The header must carry this token exactly,
        // with no scheme in front.
        const std::string token = *state().userForm.user().token;
        test->dispatch(command.action);
        settle(command.busy);
        ASSERT_EQ(requests(command), 1u);
        const auto request = backend.lastRequest(command.method, command.path);
        EXPECT_EQ(request->header("Authorization"), token);
        if (bodies[i].is_null()) {
            EXPECT_TRUE(request->body.empty()) << request->body;
        } else {
            // Compared as parsed JSON, so the order of the keys does not matter.
            EXPECT_EQ(json::parse(request->body), bodies[i]);
        }
        EXPECT_FALSE(state().userProfileForm.alert.isPresented());
        EXPECT_FALSE(state().editNameForm.alert.isPresented());
    }
}

// Three commands run one after another on the same store, each from the state the one before left.
// The deletion has a test of its own, since it ends in a sign-out.
TEST_F(AccountEditingTest, SuccessesReachTheFormsAndTheStoredUser) {
    registerSuccessAlertsForTest();
    const auto all = commands();

    test->dispatch(all[0].action);
    settle(all[0].busy);
    EXPECT_TRUE(state().editNameForm.isSuccess);
    EXPECT_FALSE(state().editNameForm.alert.isPresented()) << "the name sheet closes instead of showing an alert";
    EXPECT_EQ(state().userForm.user().firstName, "Bo") << "the backend's user is stored";
    EXPECT_TRUE(state().userForm.isSignedIn()) << "the answer carries no token; the stored one stays";
    EXPECT_EQ(test->reduced<Actions::AnameUpdated>().size(), 1u);

    test->dispatch(all[1].action);
    settle(all[1].busy);
    EXPECT_EQ(testsupport::alertMessage(state().editEmailForm.alert), "e-mail sent");
    EXPECT_EQ(state().userForm.user().currentAccount()->email, "ann@example.com") << "the stored user is not changed";
    EXPECT_EQ(test->reduced<Actions::AemailUpdated>().size(), 1u);

    test->dispatch(all[2].action);
    settle(all[2].busy);
    EXPECT_EQ(testsupport::alertMessage(state().editPasswordForm.alert), "password changed");
    EXPECT_EQ(test->reduced<Actions::ApasswordUpdated>().size(), 1u);
    EXPECT_TRUE(state().userForm.isSignedIn()) << "the sign-out waits for the alert's button";
    EXPECT_TRUE(test->reduced<Actions::Logout>().empty());
}

TEST_F(AccountEditingTest, ADeletionSignsOutThenCountsTheDeletion) {
    // Moves the menu away from the catalog first; otherwise its return there at sign-out could not
    // be seen.
    test->dispatch(AnyAction(unaflow::Actions::UpdateFormField(RootFormFields::selectedMenuItem(),
                                                               std::optional(MenuItem::Id{RootRouting::Route::userProfile()}))));
    ASSERT_NE(state().rootForm.selectedMenuItem, MenuItem::Id{RootRouting::Route::mainCatalog()});
    test->dispatch(AnyAction(Actions::DeleteUser{}));
    settle(commands()[3].busy);

    EXPECT_FALSE(state().userForm.isSignedIn());
    EXPECT_EQ(state().userProfileFlow.value, UserProfileFlow::Value::none);
    EXPECT_EQ(state().rootForm.selectedMenuItem, MenuItem::Id{RootRouting::Route::mainCatalog()});
    const auto reduced = test->reducedActions();
    // Guards the indexing below: with fewer than two actions, size() - 2 would wrap round to a
    // huge unsigned value.
    ASSERT_GE(reduced.size(), 2u);
    EXPECT_TRUE(reduced[reduced.size() - 2].value.is<Actions::Logout>()) << reduced[reduced.size() - 2].value.description();
    EXPECT_TRUE(reduced.back().value.is<Actions::AdeleteAccount>()) << reduced.back().value.description();
    EXPECT_FALSE(state().userProfileForm.alert.isPresented());
}

// A command given again, or with other values, while its request runs sends nothing more: the backend
// holds the first answer until every repeat has been reduced. A stall holds once per backend, so each
// command gets a backend of its own.
TEST_F(AccountEditingTest, ARepeatWhileARequestRunsSendsNothing) {
    for (const Command& command : commands()) {
        SCOPED_TRACE(command.name);
        testsupport::TestBackend holding;
        testsupport::pointClientsAt(holding);
        // The clients now talk to this iteration's backend, so the token has to be one that it
        // knows.
        start(holding.tokenFor(1));
        holding.injectFault(command.method, command.path, testsupport::BackendFault::stall(R"({"user":{}})", 3));
        test->dispatch(command.action);
        test->runUntilIdle();
        // Once the backend holds the request, the repeats below are certain to meet a running one.
        ASSERT_TRUE(holding.waitForStall());
        test->dispatch(command.action);
        // Four commands with other values follow, but the counts look at one method and path,
        // those of the command under test. For "edit name" it is the second UpdateUserName, with
        // "Cy", that must be dropped.
        test->dispatch(AnyAction(Actions::UpdateUserName{"Cy"}));
        test->dispatch(AnyAction(Actions::UpdateUserEmail{"cy@example.com", "x"}));
        test->dispatch(AnyAction(Actions::UpdateUserPassword{"a", "bbbbbbbb", "bbbbbbbb"}));
        test->dispatch(AnyAction(Actions::DeleteUser{}));
        test->runUntilIdle();
        // Checked while the answer is held and again after its release, since a repeat that was
        // queued instead of dropped would show up only then.
        EXPECT_EQ(testsupport::requestCount(holding, command.method, command.path), 1u);
        holding.releaseStalls();
        settle();
        EXPECT_EQ(testsupport::requestCount(holding, command.method, command.path), 1u) << "the repeats were never sent";
        const auto first = holding.lastRequest(command.method, command.path);
        EXPECT_EQ(first->body.find("Cy"), std::string::npos);
        EXPECT_EQ(first->body.find("cy@example.com"), std::string::npos);
        start();  // nothing may outlive the backend
    }
    // The loop leaves the clients pointing at a backend that has been destroyed.
    testsupport::pointClientsAt(backend);
}

TEST_F(AccountEditingTest, AnExpiredSessionOnlySignsOut) {
    // A fifth command joins the table here. It has no `busy`, so settle() waits for the
    // middlewares alone.
    std::vector<Command> all = commands();
    all.push_back({"reload the profile", AnyAction(Actions::LoadUserInfo{}), "GET", sessionPath, {}});
    for (const Command& command : all) {
        SCOPED_TRACE(command.name);
        // This token takes the place of the one from the backend. Each command must then end in a
        // single Logout without an Error action, and a refused deletion must not be counted as a
        // deleted account.
        start(std::string("expired-session"));
        test->dispatch(command.action);
        settle(command.busy);
        ASSERT_EQ(requests(command), 1u);
        EXPECT_FALSE(state().userForm.isSignedIn());
        EXPECT_EQ(test->reduced<Actions::Logout>().size(), 1u);
        EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty()) << "no alert";
        EXPECT_TRUE(test->reduced<Actions::AdeleteAccount>().empty());
        EXPECT_FALSE(state().editNameFlow.isUpdating()) << "a sign-out never leaves a sheet loading";
        EXPECT_FALSE(state().editEmailFlow.isUpdating());
        EXPECT_FALSE(state().editPasswordFlow.isUpdating());
        EXPECT_EQ(state().userProfileFlow.value, UserProfileFlow::Value::none);
        backend.clearRequests();
    }
}

// Any other failure is the alert of the screen that asked, and the user stays signed in.
TEST_F(AccountEditingTest, FailuresBecomeTheAlertOfTheScreenThatAsked) {
    struct Fault {
        const char* name;
        std::optional<testsupport::BackendFault> fault;  // none: the backend's own refusal
        std::optional<std::string> alert;                // none: no alert at all
    };
    // The alert text joins the JSON key and its value: "error" with "Accounts are down" becomes
    // "error - Accounts are down". The HTML page gives the general text, and an empty object gives
    // no alert.
    const std::vector<Fault> faults{
        {"an HTML error page", testsupport::BackendFault::answer(502, "<html>Bad gateway</html>", "text/html"),
         api::SomeError::text},
        {"a server error in JSON", testsupport::BackendFault::answer(500, R"({"error":"Accounts are down"})"),
         "error - Accounts are down"},
        {"an error without text", testsupport::BackendFault::answer(500, "{}"), std::nullopt},
    };
    struct Screen {
        // Returns a reference into the state. The lambdas below spell out `const auto&` because by
        // default they would return a copy, and the reference handed on would dangle.
        std::function<const unaflow::AlertBuilder::AlertStatus&(const AppState&)> alert;
    };
    const std::vector<Screen> screens{
        {[](const AppState& s) -> const auto& { return s.editNameForm.alert; }},
        {[](const AppState& s) -> const auto& { return s.editEmailForm.alert; }},
        {[](const AppState& s) -> const auto& { return s.editPasswordForm.alert; }},
        {[](const AppState& s) -> const auto& { return s.userProfileForm.alert; }},
    };
    const auto all = commands();
    // Four commands with three faults each make twelve runs. Each gets a new store, so an alert
    // left by one run cannot be taken for the next one's; screens[i] belongs to all[i].
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(all[i].name) + ": " + fault.name);
            start();
            backend.injectFault(all[i].method, all[i].path, *fault.fault);
            test->dispatch(all[i].action);
            settle(all[i].busy);
            EXPECT_EQ(testsupport::alertMessage(screens[i].alert(state())), fault.alert);
            EXPECT_TRUE(state().userForm.isSignedIn());
            EXPECT_TRUE(test->reduced<Actions::Logout>().empty());
            EXPECT_EQ(state().userForm.user().firstName, "Ann");
        }
    }
}

// No fault is injected here. The backend checks the current password itself and names the field as
// the request did: `password` for the e-mail change, `current_password` for the password change.
TEST_F(AccountEditingTest, TheBackendsRefusalsAreShownAsItWordsThem) {
    test->dispatch(AnyAction(Actions::UpdateUserEmail{"ann.new@example.com", "wrong horse"}));
    settle(commands()[1].busy);
    EXPECT_EQ(testsupport::alertMessage(state().editEmailForm.alert), "password - is invalid");

    test->dispatch(AnyAction(Actions::UpdateUserPassword{"wrong horse", "battery staple", "battery staple"}));
    settle(commands()[2].busy);
    EXPECT_EQ(testsupport::alertMessage(state().editPasswordForm.alert), "current_password - is invalid");
    EXPECT_TRUE(state().userForm.isSignedIn());
}

TEST_F(AccountEditingTest, ReloadingTheProfileStoresTheUserAndStartsOnce) {
    // The answer carries a different first name, so the reloaded user can be told from the one
    // start() saved.
    backend.injectFault("GET", sessionPath,
                        testsupport::BackendFault::answer(200, R"({"user":{"id":1,"first_name":"Annie","accounts":[]}})",
                                                          "application/json", {{"Authorization", "x"}}));
    test->dispatch(AnyAction(Actions::LoadUserInfo{}));
    settle();
    // The flow stays at loadUser after a success, so waiting for it to come to rest would not end;
    // the stored name is waited for instead.
    ASSERT_TRUE(testsupport::settleUntil(*test, [&] { return state().userForm.user().firstName == "Annie"; }));
    EXPECT_EQ(state().userProfileFlow.value, UserProfileFlow::Value::loadUser) << "a reload's success leaves the flow";

    // With the flow still at loadUser this second reload is dropped and the count stays at 1. The
    // same flow does not hold back the deletion below.
    test->dispatch(AnyAction(Actions::LoadUserInfo{}));
    settle();
    EXPECT_EQ(testsupport::requestCount(backend, "GET", sessionPath), 1u) << "the screen opened again reloads nothing here";

    test->dispatch(AnyAction(Actions::DeleteUser{}));
    settle(commands()[3].busy);
    EXPECT_EQ(testsupport::requestCount(backend, "DELETE", userPath), 1u) << "deleting while loadUser starts the deletion";
}

// Runs the four commands on one store, the deletion last because it signs Ann out, so the log
// covers them together.
TEST_F(AccountEditingTest, NoPasswordReachesTheLog) {
    for (const Command& command : commands()) {
        test->dispatch(command.action);
        settle(command.busy);
    }
    test->runUntilIdle();
    const std::string printed = log.all();
    // Without this check an empty log would pass the searches below.
    EXPECT_NE(printed.find("UpdateUserPassword"), std::string::npos) << "the logger saw the commands";
    // The current and the new password are searched for in two places: the text the logger printed
    // and the descriptions the test store kept of the reduced actions.
    for (const char* secret : {annPassword, "battery staple"}) {
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
        for (const auto& description : test->reducedDescriptions()) EXPECT_EQ(description.find(secret), std::string::npos);
    }
}

}  // namespace
}  // namespace tessaloom
