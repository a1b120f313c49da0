/*
 * Checks the state behind the sign-in/sign-up switcher without any widgets. Actions go straight
 * into the reducers of AuthForm and AuthFlow, and the resulting alert and flow value are compared
 * with a table. The routing tests cover the conversion between text, route identifiers and routes
 * in both directions.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Auth/AuthFlow.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/Auth/AuthRouting.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using AlertStatus = unaflow::AlertBuilder::AlertStatus;

// Other code addresses the switcher by this text, so renaming the type changes the address that
// actions must carry.
TEST(AuthFlowTest, IdentifierIsTheTypeName) { EXPECT_EQ(AuthFlow::id(), Flows::Id{"AuthFlow"}); }

// Only actions addressed to "AuthFlow" (as a flow identifier) reach the switcher's form and flow.
TEST(AuthStateTest, OnlyItsOwnFlowsActionsCount) {
    // One status is shared by the two alert rows, so they differ in nothing but the addressed
    // flow.
    const AlertStatus shown = AlertStatus::error(std::string("Shown"));
    struct Row {
        const char* name;
        AnyAction action;
        bool alertPresented;
        AuthFlow::Value flow;
    };
    // The first two rows show the split between the reducers: an error both presents an alert and
    // ends loading, while a bare alert update presents the alert and leaves the flow loading.
    const std::vector<Row> rows{
        {"an error for the switcher", AnyAction(unaflow::Actions::Error(std::string("Broken"), AuthFlow::id())), true,
         AuthFlow::Value::none},
        {"an alert for the switcher", AnyAction(unaflow::Actions::UpdateAlertStatus(shown, AuthFlow::id())), true,
         AuthFlow::Value::loading},
        {"an error for the sign-up screen", AnyAction(unaflow::Actions::Error(std::string("Broken"), Flows::Id{"SignUpFlow"})),
         false, AuthFlow::Value::loading},
        {"an error for the plain text AuthFlow", AnyAction(unaflow::Actions::Error(std::string("Broken"), std::string("AuthFlow"))),
         false, AuthFlow::Value::loading},
        {"an alert for the sign-in screen", AnyAction(unaflow::Actions::UpdateAlertStatus(shown, Flows::Id{"SignInFlow"})),
         false, AuthFlow::Value::loading},
        {"a sign-up command", AnyAction(Actions::SignUp{}), false, AuthFlow::Value::loading},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AuthForm form = AuthForm::initial();
        // Starts at loading, not none, so that a flow ended by the action can be told from one
        // left alone.
        AuthFlow flow{{}, AuthFlow::Value::loading};
        // Form and flow get the same action but share no state; each decides for itself whether
        // the action concerns it.
        form.reduce(row.action);
        flow.reduce(row.action);
        EXPECT_EQ(form.alert.isPresented(), row.alertPresented);
        EXPECT_EQ(flow.value, row.flow);
    }
}

TEST(AuthFormTest, ResetGivesAFreshDismissedAlert) {
    AuthForm form;
    // An alert is raised first, so that the reset has something to dismiss.
    form.reduce(AnyAction(unaflow::Actions::Error(std::string("Broken"), AuthFlow::id())));
    const AlertStatus before = form.alert;
    form.reduce(AnyAction(unaflow::Actions::ResetForm<AuthForm>{}));
    EXPECT_FALSE(form.alert.isPresented());
    EXPECT_NE(form.alert, before);
    // Both sides are dismissed here, so the difference can come only from the identifier. The
    // comparison with `before` would hold even without a new one, since that alert was presented.
    EXPECT_NE(form.alert, AuthForm::initial().alert) << "every reset draws a new alert identifier";
}

// Callers name the first screen by text; only the three exact names open a screen.
TEST(AuthRoutingTest, RouteIdsFromText) {
    using Id = AuthRouting::Route::Id;
    // Matching is exact: "SignIn" differs in case, "signIn " has a trailing space and "forgot" is
    // a mere prefix, so all three give nullopt.
    const std::vector<std::pair<std::string, std::optional<Id>>> rows{
        {"signIn", Id::signIn},   {"signUp", Id::signUp}, {"forgotPassword", Id::forgotPassword},
        {"SignIn", std::nullopt}, {"", std::nullopt},     {"signIn ", std::nullopt},
        {"forgot", std::nullopt},
    };
    for (const auto& [text, id] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(AuthRouting::Route::idFromRawValue(text), id);
        // Unknown text has no identifier to turn back, so the return trip is checked for the valid
        // names alone.
        if (id) {
            EXPECT_EQ(AuthRouting::Route::rawValue(*id), text) << "the name goes back to the same text";
        }
    }
}

// The route holds one alternative per screen, and id() must follow the alternative held. A new
// screen needs a line here as well as a name in the table above.
TEST(AuthRoutingTest, ARouteKnowsItsScreen) {
    EXPECT_EQ(AuthRouting::Route{AuthRouting::Route::SignIn{}}.id(), AuthRouting::Route::Id::signIn);
    EXPECT_EQ(AuthRouting::Route{AuthRouting::Route::SignUp{}}.id(), AuthRouting::Route::Id::signUp);
    EXPECT_EQ(AuthRouting::Route{AuthRouting::Route::ForgotPassword{}}.id(), AuthRouting::Route::Id::forgotPassword);
}

}  // namespace
}  // namespace tessaloom
