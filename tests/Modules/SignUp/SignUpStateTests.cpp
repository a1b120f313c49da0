/*
 * Feeds actions straight into the sign-up form and flow, with no store or middleware, and checks
 * the loading value, the alert and the texts that result. Errors and dismissals carry a flow
 * identifier, and the slices react only to their own. The success alert is not stored in the
 * action but looked up in AlertBuilder's registry, so registerActivation() has to run before a
 * test can read it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/SignUp/SignUpFlow.h"
#include "Modules/SignUp/SignUpForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::AlertBuilder;
using AlertStatus = AlertBuilder::AlertStatus;

const Flows::Id signUpId = SignUpFlow::id();

// The identifier is type-erased so that a row can pass a real flow identifier or just a string
// with the same letters. The default text is the one the rows expect back in the alert.
AnyAction signUpErrorFor(unaflow::AnyHashable id, std::string text = "Email has already been taken") {
    return AnyAction(unaflow::Actions::Error(std::move(text), std::move(id)));
}

// The activation alert as a loaded sign-up screen registers it; `pressed` counts its button's runs.
void registerActivation(const std::shared_ptr<int>& pressed) {
    // The registry outlives the test that registers here, so the builder and its button hold only
    // weak pointers. A press locks the counter first: if it is alive it goes up by one, if not the
    // press is ignored.
    AlertBuilder::registerAlert(AuthForm::AlertId::successSignUp, [weak = std::weak_ptr<int>(pressed)] {
        return AlertBuilder::AlertStyle::customDismiss("Activate", "Check your mail", unaflow::Alert::Button::standard("OK", [weak] {
            if (auto count = weak.lock()) ++*count;
        }));
    });
}

// Both slices get the same action, as they would in the app, so a row can check that the form and
// the flow agree on whom an error is meant for.
struct SignUpSlices {
    SignUpForm form = SignUpForm::initial();
    SignUpFlow flow = SignUpFlow::initial();
    void reduce(const AnyAction& action) {
        form.reduce(action);
        flow.reduce(action);
    }
};

std::optional<unaflow::Alert> shownAlert(const SignUpForm& form) {
    // Must come before the next line, which dereferences the style without a check of its own.
    if (!form.alert.isPresented()) return std::nullopt;
    return AlertBuilder::buildAlert(*form.alert.status.style());
}

TEST(SignUpFlowTest, IdentifierIsTheTypeName) { EXPECT_EQ(SignUpFlow::id(), Flows::Id{"SignUpFlow"}); }

TEST(SignUpStateTest, ActionSequences) {
    const auto pressed = std::make_shared<int>(0);
    // Needed by the success row: its title "Activate" comes from this registration, not from the
    // action.
    registerActivation(pressed);
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        SignUpFlow::Value flow;
        std::optional<std::string> alertTitleOrText;  // the failure's text, or the success alert's title
        bool textsKept;
    };
    // Most rows come in contrasting pairs. An error addressed to SignUpFlow ends the loading and
    // shows its text; the same error for SignInFlow changes nothing. Neither does one addressed to
    // the std::string "SignUpFlow", since a string and a Flows::Id are different types and compare
    // unequal even with the same letters.
    const std::vector<Row> rows{
        {"signing up", {AnyAction(Actions::SignUp{})}, SignUpFlow::Value::loading, std::nullopt, true},
        {"a second press while loading", {AnyAction(Actions::SignUp{}), AnyAction(Actions::SignUp{})},
         SignUpFlow::Value::loading, std::nullopt, true},
        {"success", {AnyAction(Actions::SignUp{}), AnyAction(Actions::UserSignedUp{})}, SignUpFlow::Value::none, "Activate",
         false},
        {"failure", {AnyAction(Actions::SignUp{}), signUpErrorFor(signUpId)}, SignUpFlow::Value::none,
         "Email has already been taken", true},
        {"an error for the sign-in screen", {AnyAction(Actions::SignUp{}), signUpErrorFor(Flows::Id{"SignInFlow"})},
         SignUpFlow::Value::loading, std::nullopt, true},
        {"an error for the plain text SignUpFlow", {AnyAction(Actions::SignUp{}), signUpErrorFor(std::string("SignUpFlow"))},
         SignUpFlow::Value::loading, std::nullopt, true},
        {"the user closes the alert",
         {signUpErrorFor(signUpId), AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), signUpId))},
         SignUpFlow::Value::none, std::nullopt, true},
        {"a dismissal for another screen",
         {signUpErrorFor(signUpId), AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), Flows::Id{"AuthFlow"}))},
         SignUpFlow::Value::none, "Email has already been taken", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh slices per row, filled in every text field, so that a field emptied by the actions
        // can be told from one that was empty all along.
        SignUpSlices slices;
        slices.form.email = "new@example.com";
        slices.form.password = "correct horse";
        slices.form.name = "Ann";
        slices.form.confirm = "correct horse";
        for (const auto& action : row.actions) slices.reduce(action);
        EXPECT_EQ(slices.flow.value, row.flow);
        const auto alert = shownAlert(slices.form);
        // Stops the test on a mismatch, which makes it correct to dereference the expected text
        // below whenever there is an alert.
        ASSERT_EQ(alert.has_value(), row.alertTitleOrText.has_value());
        if (alert) {
            // One column serves both kinds of alert: the success row matches by title, the failure
            // rows by message.
            EXPECT_TRUE(alert->title == *row.alertTitleOrText || alert->message == row.alertTitleOrText);
        }
        const std::string kept = row.textsKept ? "correct horse" : "";
        EXPECT_EQ(slices.form.email, row.textsKept ? "new@example.com" : "");
        EXPECT_EQ(slices.form.password, kept);
        EXPECT_EQ(slices.form.name, row.textsKept ? "Ann" : "");
        EXPECT_EQ(slices.form.confirm, "correct horse") << "success clears e-mail, password and name only";
    }
}

// The success alert comes from the registry: the newest registration's button runs, and a button
// whose screen has gone does nothing.
TEST(SignUpFormTest, SuccessRaisesTheNewestRegisteredAlert) {
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    registerActivation(first);
    // Uses the same alert identifier as the line before, so the second registration takes the
    // place of the first.
    registerActivation(second);

    SignUpForm form;
    form.reduce(AnyAction(Actions::UserSignedUp{}));
    auto alert = shownAlert(form);
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->buttons.size(), 1u);
    // Runs the button's action directly, as a press would: only the counter of the newer
    // registration may move, from 0 to 1.
    alert->buttons.front().action();
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(*second, 1);

    // Drops the only strong reference, so the registered weak pointer expires. The alert is still
    // built, its button finds no counter, and the press must not fall back to the first
    // registration either.
    second.reset();  // the newer screen closed
    form.reduce(AnyAction(Actions::UserSignedUp{}));
    alert = shownAlert(form);
    ASSERT_TRUE(alert);
    alert->buttons.front().action();
    EXPECT_EQ(*first, 0);
}

TEST(SignUpFormTest, ResetGivesAFreshForm) {
    SignUpForm form;
    form.email = "new@example.com";
    form.confirm = "correct horse";
    form.isChecked = true;
    // Raises an alert first, so the reset has one to take away and the earlier status is worth
    // comparing with.
    form.reduce(signUpErrorFor(signUpId));
    const AlertStatus before = form.alert;
    form.reduce(AnyAction(unaflow::Actions::ResetForm<SignUpForm>{}));
    EXPECT_EQ(form.email, "");
    EXPECT_EQ(form.confirm, "");
    EXPECT_FALSE(form.isChecked);
    EXPECT_FALSE(form.alert.isPresented());
    EXPECT_NE(form.alert, before);
    // Neither of these two is presented, so they look alike; it is the identifier that makes them
    // unequal.
    EXPECT_NE(form.alert, SignUpForm::initial().alert) << "every reset draws a new alert identifier";
}


}  // namespace
}  // namespace tessaloom
