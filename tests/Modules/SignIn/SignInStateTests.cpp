/*
 * Checks how the sign-in form and its loading flow react to actions, with no store, middleware or
 * network. Each row of the main table starts from filled-in fields, reduces a list of actions into
 * both slices and compares the loading value, the alert and the texts at the end. Errors and alert
 * updates carry an identifier, and the rows show that only the flow's own typed identifier has an
 * effect.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/SignIn/SignInFlow.h"
#include "Modules/SignIn/SignInForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using AlertStatus = unaflow::AlertBuilder::AlertStatus;

const Flows::Id signInId = SignInFlow::id();

// Takes any hashable id, so a row can pass the flow's identifier, another flow's, or a plain
// string with the same letters, which isn't equal to the typed one.
AnyAction errorFor(unaflow::AnyHashable id, std::string text = "Wrong password") {
    return AnyAction(unaflow::Actions::Error(std::move(text), std::move(id)));
}

AnyAction signedIn() { return AnyAction(Actions::SetUserSignedIn{User(std::string("t0k3n"), User::Id{1}, "Ann", {})}); }

// The form and the flow, both reduced with every action, as the store does.
struct SignInSlices {
    SignInForm form = SignInForm::initial();
    SignInFlow flow = SignInFlow::initial();
    void reduce(const AnyAction& action) {
        form.reduce(action);
        flow.reduce(action);
    }
};

std::optional<std::string> alertText(const SignInForm& form) {
    // The style is dereferenced only once the alert is known to be presented. An empty result
    // therefore means that no alert is showing.
    if (!form.alert.isPresented()) return std::nullopt;
    return unaflow::AlertBuilder::buildAlert(*form.alert.status.style()).message;
}

TEST(SignInFlowTest, IdentifierIsTheTypeName) { EXPECT_EQ(SignInFlow::id(), Flows::Id{"SignInFlow"}); }

TEST(SignInStateTest, ActionSequences) {
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        SignInFlow::Value flow;
        std::optional<std::string> alert;
        bool textsKept;
    };
    // In the row where success keeps an alert, the error raises the alert while the flow is none,
    // SignIn sets loading, and the signed-in user sets none again and clears the texts. The alert
    // stays, as neither later action touches it.
    const std::vector<Row> rows{
        {"signing in", {AnyAction(Actions::SignIn{})}, SignInFlow::Value::loading, std::nullopt, true},
        {"a second sign-in while loading", {AnyAction(Actions::SignIn{}), AnyAction(Actions::SignIn{})},
         SignInFlow::Value::loading, std::nullopt, true},
        {"success", {AnyAction(Actions::SignIn{}), signedIn()}, SignInFlow::Value::none, std::nullopt, false},
        {"failure", {AnyAction(Actions::SignIn{}), errorFor(signInId)}, SignInFlow::Value::none, "Wrong password", true},
        {"success keeps an alert raised before", {errorFor(signInId), AnyAction(Actions::SignIn{}), signedIn()},
         SignInFlow::Value::none, "Wrong password", false},
        {"an error for another screen", {AnyAction(Actions::SignIn{}), errorFor(Flows::Id{"SignUpFlow"})},
         SignInFlow::Value::loading, std::nullopt, true},
        {"an error for the plain text SignInFlow", {AnyAction(Actions::SignIn{}), errorFor(std::string("SignInFlow"))},
         SignInFlow::Value::loading, std::nullopt, true},
        {"the user closes the alert",
         {errorFor(signInId), AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), signInId))},
         SignInFlow::Value::none, std::nullopt, true},
        {"a dismissal for another screen",
         {errorFor(signInId), AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), Flows::Id{"SignUpFlow"}))},
         SignInFlow::Value::none, "Wrong password", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SignInSlices slices;
        // Set directly, not through actions, so that each row starts with texts whose keeping or
        // clearing can be seen.
        slices.form.email = "ann@example.com";
        slices.form.password = "correct horse";
        for (const auto& action : row.actions) slices.reduce(action);
        EXPECT_EQ(slices.flow.value, row.flow);
        EXPECT_EQ(alertText(slices.form), row.alert);
        EXPECT_EQ(slices.form.email, row.textsKept ? "ann@example.com" : "");
        EXPECT_EQ(slices.form.password, row.textsKept ? "correct horse" : "");
    }
}

TEST(SignInFormTest, ResetGivesAFreshDismissedAlert) {
    SignInForm form;
    form.email = "ann@example.com";
    form.reduce(errorFor(signInId));
    // A copy taken while the alert is presented, to compare with the one after the reset.
    const AlertStatus before = form.alert;
    form.reduce(AnyAction(unaflow::Actions::ResetForm<SignInForm>{}));
    EXPECT_EQ(form.email, "");
    EXPECT_FALSE(form.alert.isPresented());
    // The presented status alone would make these two differ. The next check compares two alerts
    // that are both not presented, so it rests on their identifiers.
    EXPECT_NE(form.alert, before);
    EXPECT_NE(form.alert, SignInForm::initial().alert) << "every reset draws a new alert identifier";
}


}  // namespace
}  // namespace tessaloom
