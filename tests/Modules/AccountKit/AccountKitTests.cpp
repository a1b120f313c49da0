/*
 * Checks the shared account-screen code in two halves: how an alert status reacts to an action,
 * and which action a finished effect ends with. Both halves address actions by the flow identifier
 * in `screen`. The effect tests run a publisher that has already failed or succeeded, collect the
 * stream with endOf, and open groups with flattened so that expected and actual actions compare as
 * plain lists.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "API/errors/APIError.h"
#include "API/errors/ServerError.h"
#include "API/errors/SomeError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/AccountEffects.h"
#include "Modules/AccountKit/AccountFormAlert.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using AlertStatus = unaflow::AlertBuilder::AlertStatus;

// The address used throughout is a Flows::Id. The same characters in a std::string are a different
// address, which the plain-text rows below rely on.
const Flows::Id screen{"SignInFlow"};

// The style is read only after isPresented() has said yes, so a dismissed alert comes back as
// nullopt instead of a dereferenced empty style.
std::optional<std::string> shownText(const AlertStatus& alert) {
    if (!alert.isPresented()) return std::nullopt;
    return unaflow::AlertBuilder::buildAlert(*alert.status.style()).message;
}

TEST(AccountFormAlertTest, OnlyActionsForTheFormsOwnFlowCount) {
    // Starting from a visible alert separates the outcomes: an ignored action leaves "earlier",
    // while a dismissal gives nullopt.
    const AlertStatus presented = AlertStatus::error(std::string("earlier"));
    struct Row {
        const char* name;
        AnyAction action;
        bool handled;
        std::optional<std::string> text;  // the alert afterwards; none: dismissed
    };
    const AlertStatus dismissal = AlertStatus::dismissed();
    // An error without text still counts as handled, but it takes the old alert away instead of
    // showing an empty one.
    const std::vector<Row> rows{
        {"an error for the flow", AnyAction(unaflow::Actions::Error(std::string("Wrong password"), screen)), true,
         "Wrong password"},
        {"an error for another flow", AnyAction(unaflow::Actions::Error(std::string("x"), Flows::Id{"SignUpFlow"})), false,
         "earlier"},
        {"an error for the flow's name as plain text",
         AnyAction(unaflow::Actions::Error(std::string("x"), std::string("SignInFlow"))), false, "earlier"},
        {"an error without text", AnyAction(unaflow::Actions::Error(std::nullopt, screen)), true, std::nullopt},
        {"a dismissal for the flow", AnyAction(unaflow::Actions::UpdateAlertStatus(dismissal, screen)), true, std::nullopt},
        {"a dismissal for the plain text",
         AnyAction(unaflow::Actions::UpdateAlertStatus(dismissal, std::string("SignInFlow"))), false, "earlier"},
        {"another action", AnyAction(Actions::SignIn{}), false, "earlier"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reducer changes the alert in place, so each row works on its own copy.
        AlertStatus alert = presented;
        EXPECT_EQ(reduceAccountAlert(alert, row.action, screen), row.handled);
        EXPECT_EQ(shownText(alert), row.text);
    }
}

// What one effect family makes of a failure: the single action it ends with.
AnyAction endOf(const unaflow::EffectStream& stream) {
    // The stream has to finish while sink() is still running, because the checks follow at once
    // and no event loop turns here.
    std::vector<AnyAction> actions;
    bool finished = false;
    const auto subscription = stream.sink([&](AnyAction action) { actions.push_back(std::move(action)); },
                                          [&](std::optional<unaflow::Never>) { finished = true; });
    EXPECT_TRUE(finished);
    // Throws because a gtest ASSERT cannot be used in a function that returns a value, and front()
    // on an empty list would be undefined. GoogleTest reports the exception as a failure of the
    // running test.
    if (actions.size() != 1) throw std::logic_error("expected exactly one action");
    return actions.front();
}

// The member actions when `action` is a group, else the action itself.
std::vector<AnyAction> flattened(const AnyAction& action) {
    // Opens one level only: a group inside a group would stay a single entry.
    if (const auto* group = action.as<unaflow::ActionGroup>()) {
        std::vector<AnyAction> members;
        for (const auto& member : group->members()) members.push_back(member.action);
        return members;
    }
    return {action};
}

TEST(AccountEffectsTest, OnlyUserDataEffectsSignOutOnA401) {
    // The 401 and the 503 carry the same SomeError, so the status code alone explains any
    // difference between their rows.
    const auto unauthorized = std::make_exception_ptr(api::APIError(401, std::make_shared<api::SomeError>()));
    const auto serverDown = std::make_exception_ptr(api::APIError(503, std::make_shared<api::SomeError>()));
    const auto offline = std::make_exception_ptr(unaflow::LocalizedError("The network connection was lost."));
    const auto silent = std::make_exception_ptr(unaflow::LocalizedError(""));
    const AnyAction logout(Actions::Logout{});
    const auto errorFor = [](std::optional<std::string> text) { return AnyAction(unaflow::Actions::Error(std::move(text), screen)); };
    struct Row {
        const char* name;
        std::exception_ptr failure;
        std::vector<AnyAction> alerting;  // what alertingEffect ends with
        std::vector<AnyAction> userData;  // what userDataEffect ends with
    };
    // The two columns differ only for 401: alertingEffect reports the error's text, userDataEffect
    // ends with Logout and no error. For every other failure both give the same Error.
    const std::vector<Row> rows{
        {"401", unauthorized, {errorFor(api::SomeError::text)}, {logout}},
        {"503", serverDown, {errorFor(api::SomeError::text)}, {errorFor(api::SomeError::text)}},
        {"no network", offline, {errorFor("The network connection was lost.")}, {errorFor("The network connection was lost.")}},
        {"an error without text", silent, {errorFor(std::nullopt)}, {errorFor(std::nullopt)}},
    };
    const auto toAction = [](int value) { return Actions::UpdateUserName{std::to_string(value)}; };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One publisher serves both effects, so each of them meets the same failure.
        const auto failing = unaflow::Publisher<int>::fail(row.failure);
        EXPECT_EQ(flattened(endOf(alertingEffect(failing, toAction, screen))), row.alerting);
        EXPECT_EQ(flattened(endOf(userDataEffect(failing, toAction, screen))), row.userData);
    }
    // On success both effects pass the value through toAction and add nothing: 7 becomes
    // UpdateUserName with "7".
    const auto succeeding = unaflow::Publisher<int>::just(7);
    EXPECT_EQ(flattened(endOf(alertingEffect(succeeding, toAction, screen))), std::vector<AnyAction>{AnyAction(toAction(7))});
    EXPECT_EQ(flattened(endOf(userDataEffect(succeeding, toAction, screen))), std::vector<AnyAction>{AnyAction(toAction(7))});
}

}  // namespace
}  // namespace tessaloom
