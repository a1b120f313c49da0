/*
 * Feeds actions straight into the form and flow reducers of the forgot-password screen, with no
 * store or backend, and compares the flow value, the visible alert and the address afterwards.
 * Errors and alert dismissals carry an identifier, and the slices react only to the one of their
 * own flow. The success alert is built through AlertBuilder's registry, so its builder is
 * registered before the rows run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/ForgotPassword/ForgotPasswordFlow.h"
#include "Modules/ForgotPassword/ForgotPasswordForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::AlertBuilder;
using AlertStatus = AlertBuilder::AlertStatus;

const Flows::Id forgotId = ForgotPasswordFlow::id();

// Takes any hashable identifier so that a row can pass a plain string with the same letters as the
// flow's id; the type counts in the match, not just the text.
AnyAction forgotErrorFor(unaflow::AnyHashable id) {
    return AnyAction(unaflow::Actions::Error(std::string("No such address"), std::move(id)));
}

// Hands each action to both slices, so one sequence shows that form and flow agree on whether it
// concerns them.
struct ForgotPasswordSlices {
    ForgotPasswordForm form = ForgotPasswordForm::initial();
    ForgotPasswordFlow flow = ForgotPasswordFlow::initial();
    void reduce(const AnyAction& action) {
        form.reduce(action);
        flow.reduce(action);
    }
};

// Gives the alert a user would see, or nothing when none is presented. The check has to come first
// because the style is dereferenced right after it.
std::optional<unaflow::Alert> shownForgotAlert(const ForgotPasswordForm& form) {
    if (!form.alert.isPresented()) return std::nullopt;
    return AlertBuilder::buildAlert(*form.alert.status.style());
}

TEST(ForgotPasswordFlowTest, IdentifierIsTheTypeName) {
    EXPECT_EQ(ForgotPasswordFlow::id(), Flows::Id{"ForgotPasswordFlow"});
}

TEST(ForgotPasswordStateTest, ActionSequences) {
    AlertBuilder::registerAlert(AuthForm::AlertId::successForgot, [] {
        return AlertBuilder::AlertStyle::customDismiss("Check your mail", "A link is on its way", unaflow::Alert::Button::standard("OK"));
    });
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        ForgotPasswordFlow::Value flow;
        std::optional<std::string> alertTitleOrText;  // the failure's text, or the success alert's title
        bool emailKept;
    };
    // The last two rows start with an error and no command, so their flow is none throughout and
    // only the alert tells them apart: the matching dismissal removes it, the one for SignInFlow
    // leaves it.
    const std::vector<Row> rows{
        {"asking", {AnyAction(Actions::SendForgotPassword{})}, ForgotPasswordFlow::Value::loading, std::nullopt, true},
        {"asking twice", {AnyAction(Actions::SendForgotPassword{}), AnyAction(Actions::SendForgotPassword{})},
         ForgotPasswordFlow::Value::loading, std::nullopt, true},
        {"success", {AnyAction(Actions::SendForgotPassword{}), AnyAction(Actions::DidResetPassword{})},
         ForgotPasswordFlow::Value::none, "Check your mail", false},
        {"failure", {AnyAction(Actions::SendForgotPassword{}), forgotErrorFor(forgotId)}, ForgotPasswordFlow::Value::none,
         "No such address", true},
        {"an error for the sign-up screen", {AnyAction(Actions::SendForgotPassword{}), forgotErrorFor(Flows::Id{"SignUpFlow"})},
         ForgotPasswordFlow::Value::loading, std::nullopt, true},
        {"an error for the plain text ForgotPasswordFlow",
         {AnyAction(Actions::SendForgotPassword{}), forgotErrorFor(std::string("ForgotPasswordFlow"))},
         ForgotPasswordFlow::Value::loading, std::nullopt, true},
        {"the user closes the alert",
         {forgotErrorFor(forgotId), AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), forgotId))},
         ForgotPasswordFlow::Value::none, std::nullopt, true},
        {"a dismissal for another screen",
         {forgotErrorFor(forgotId), AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), Flows::Id{"SignInFlow"}))},
         ForgotPasswordFlow::Value::none, "No such address", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ForgotPasswordSlices slices;
        // The leading space and the capitals would reveal a reducer that trims or lower-cases the
        // address.
        slices.form.email = " Ann@Example.com";
        for (const auto& action : row.actions) slices.reduce(action);
        EXPECT_EQ(slices.flow.value, row.flow);
        const auto alert = shownForgotAlert(slices.form);
        // An assertion rather than an expectation: on a mismatch the test stops here, so the
        // expected text is dereferenced below only when it is present.
        ASSERT_EQ(alert.has_value(), row.alertTitleOrText.has_value());
        if (alert) {
            // A success row names the alert's title and a failure row the error's text, so a match
            // in either place is accepted.
            EXPECT_TRUE(alert->title == *row.alertTitleOrText || alert->message == row.alertTitleOrText);
        }
        EXPECT_EQ(slices.form.email, row.emailKept ? " Ann@Example.com" : "");
    }
}

TEST(ForgotPasswordFormTest, ResetGivesAFreshForm) {
    ForgotPasswordForm form;
    form.email = "ann@example.com";
    form.reduce(forgotErrorFor(forgotId));
    const AlertStatus before = form.alert;
    form.reduce(AnyAction(unaflow::Actions::ResetForm<ForgotPasswordForm>{}));
    EXPECT_EQ(form.email, "");
    EXPECT_FALSE(form.alert.isPresented());
    EXPECT_NE(form.alert, before);
    // Neither of these two alerts is presented, so only the identifier can make them differ; the
    // comparison above also differs in whether the alert is shown.
    EXPECT_NE(form.alert, ForgotPasswordForm::initial().alert) << "every reset draws a new alert identifier";
}

}  // namespace
}  // namespace tessaloom
