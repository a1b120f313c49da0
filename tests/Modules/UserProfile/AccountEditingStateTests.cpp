/*
 * Plays hand-built action lists through the form and flow reducers of the name, e-mail, password
 * and profile screens and compares the end state with what a table row expects. No store, thread
 * or widget takes part: a row gets a fresh pair of slices, its actions run in order, and the
 * checks follow once at the end. Errors and alert dismissals carry a flow id, and the rows show
 * that a screen reacts to its own id and leaves its state alone for a stranger's. A final test
 * prints flows and actions and searches the text for values that must stay out of it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Models/User.h"
#include "Modules/EditEmail/EditEmailFlow.h"
#include "Modules/EditEmail/EditEmailForm.h"
#include "Modules/EditName/EditNameFlow.h"
#include "Modules/EditName/EditNameForm.h"
#include "Modules/EditPassword/EditPasswordFlow.h"
#include "Modules/EditPassword/EditPasswordForm.h"
#include "Modules/Root/RootFlow.h"
#include "Modules/UserProfile/UserProfileFlow.h"
#include "Modules/UserProfile/UserProfileForm.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/AccountScreenChecks.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::AlertBuilder;
using AlertStatus = AlertBuilder::AlertStatus;

// The id is type-erased, so a row can pass a Flows::Id or a plain string of the same spelling, and
// the reducers are expected to tell these apart. An empty text is a case of its own: the flow
// still ends, but no alert is shown.
AnyAction errorFor(unaflow::AnyHashable id, std::string text = "Something broke") {
    return AnyAction(unaflow::Actions::Error(std::move(text), std::move(id)));
}

// A dismissal is addressed just as an error is. After errorFor(nameId), dismissFor(emailId) leaves
// the name form's alert presented, while dismissFor(nameId) takes it away.
AnyAction dismissFor(unaflow::AnyHashable id) {
    return AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), std::move(id)));
}

// Payload for the success actions. What decides whether a sheet succeeds is the id beside it: the
// same user sent with nameId ends the name flow, but sent with RootFlow::id() or with no id it
// leaves the flow at updating("Bo").
User bo() { return User(std::string("t"), User::Id{1}, "Bo", {}); }

// A sheet's two slices, reduced together as the store does.
template <class Form, class Flow>
struct Slices {
    // Both slices begin at their own initial state, so nothing leaks between rows as long as a row
    // makes its own Slices.
    Form form = Form::initial();
    Flow flow = Flow::initial();
    // An action reaches both slices before the next one is taken, so the order inside a row
    // matters: an error followed by its dismissal ends without an alert, and the reverse order
    // would end with one.
    void reduce(const std::vector<AnyAction>& actions) {
        for (const auto& action : actions) {
            form.reduce(action);
            flow.reduce(action);
        }
    }
};

// What a row expects of the form's alert: nothing shown, or a shown alert whose title or message is
// the text.
bool alertShows(const AlertStatus& alert, const std::optional<std::string>& text) {
    // With no text expected, the alert must not be presented at all. An alert that is up with an
    // empty message fails here, which is what the rows about a failure without text depend on.
    if (!text) return !alert.isPresented();
    if (!alert.isPresented()) return false;
    // The style is dereferenced after isPresented() has held, so the order of these checks must
    // stay. Building the alert lets one comparison serve both plain error texts and alerts known
    // by an id; accepting title or message spares a row from saying where its text ends up.
    const auto built = AlertBuilder::buildAlert(*alert.status.style());
    return built.title == *text || built.message == text;
}

// These ids address the errors, successes and dismissals in the tables. They are taken from the
// flows themselves, so a row follows along if a flow's id changes.
const Flows::Id nameId = EditNameFlow::id();
const Flows::Id emailId = EditEmailFlow::id();
const Flows::Id passwordId = EditPasswordFlow::id();
const Flows::Id profileId = UserProfileFlow::id();

// Pins the spelling of the ids. The rows that send the flow's name as plain text depend on it: if
// the id were spelled differently, those rows would pass because the texts differ and would no
// longer show that a string is not an id.
TEST(AccountEditingFlows, IdentifiersAreTheTypeNames) {
    EXPECT_EQ(nameId, Flows::Id{"EditNameFlow"});
    EXPECT_EQ(emailId, Flows::Id{"EditEmailFlow"});
    EXPECT_EQ(passwordId, Flows::Id{"EditPasswordFlow"});
    EXPECT_EQ(profileId, Flows::Id{"UserProfileFlow"});
}

TEST(EditNameState, ActionSequences) {
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        EditNameFlow flow;
        // The name form reports success through this flag, where the e-mail and password tables
        // expect a success alert. A successful row therefore expects true here and no alert.
        bool isSuccess;
        std::optional<std::string> alert;
    };
    const AnyAction update(Actions::UpdateUserName{"Bo"});
    // The row for sign-out while updating goes through four steps: updating("Bo"), then none with
    // an alert, then updating("Bo") again, then Logout. The second update is there so that a
    // change is running when the sign-out comes, after an earlier failure has already been
    // recorded.
    const std::vector<Row> rows{
        {"a change starts", {update}, EditNameFlow::updating("Bo"), false, std::nullopt},
        {"a second name replaces the first", {update, AnyAction(Actions::UpdateUserName{"Cy"})}, EditNameFlow::updating("Cy"),
         false, std::nullopt},
        {"a name of spaces is a name", {AnyAction(Actions::UpdateUserName{"   "})}, EditNameFlow::updating("   "), false,
         std::nullopt},
        {"success", {update, AnyAction(unaflow::Actions::DidUpdateItem<User>(bo(), nameId))}, EditNameFlow::none(), true,
         std::nullopt},
        {"the root flow's user update is not this sheet's success",
         {update, AnyAction(unaflow::Actions::DidUpdateItem<User>(bo(), RootFlow::id()))}, EditNameFlow::updating("Bo"), false,
         std::nullopt},
        {"an update without an address", {update, AnyAction(unaflow::Actions::DidUpdateItem<User>(bo()))},
         EditNameFlow::updating("Bo"), false, std::nullopt},
        {"failure", {update, errorFor(nameId)}, EditNameFlow::none(), false, "Something broke"},
        {"a failure without text shows nothing", {update, errorFor(nameId, "")}, EditNameFlow::none(), false, std::nullopt},
        {"another sheet's failure", {update, errorFor(emailId)}, EditNameFlow::updating("Bo"), false, std::nullopt},
        {"the flow's name as plain text", {update, errorFor(std::string("EditNameFlow"))}, EditNameFlow::updating("Bo"), false,
         std::nullopt},
        {"the user closes the alert", {errorFor(nameId), dismissFor(nameId)}, EditNameFlow::none(), false, std::nullopt},
        {"another sheet's dismissal", {errorFor(nameId), dismissFor(emailId)}, EditNameFlow::none(), false, "Something broke"},
        {"sign-out while updating", {update, errorFor(nameId), update, AnyAction(Actions::Logout{})}, EditNameFlow::none(), false,
         std::nullopt},
        {"sign-out after a success", {update, AnyAction(unaflow::Actions::DidUpdateItem<User>(bo(), nameId)),
                                      AnyAction(Actions::Logout{})},
         EditNameFlow::none(), false, std::nullopt},
        {"reset", {errorFor(nameId), AnyAction(unaflow::Actions::DidUpdateItem<User>(bo(), nameId)),
                   AnyAction(unaflow::Actions::ResetForm<EditNameForm>{})},
         EditNameFlow::none(), false, std::nullopt},
        {"the sheet clears the flag",
         {AnyAction(unaflow::Actions::DidUpdateItem<User>(bo(), nameId)),
          AnyAction(unaflow::Actions::UpdateFormField(EditNameFormFields::isSuccess(), false))},
         EditNameFlow::none(), false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Slices<EditNameForm, EditNameFlow> slices;
        for (const auto& action : row.actions) {
            // A field write is applied straight to the form and bypasses both reducers. In the row
            // where the sheet clears the flag, the success first sets isSuccess to true and ends
            // the flow, then this branch writes false, so the row expects false with the flow
            // still at none. For other actions as<> gives null and the usual path is taken.
            if (const auto* field = action.as<unaflow::Actions::UpdateFormField<EditNameForm, bool>>()) {
                field->apply(slices.form);
            } else {
                // Actions go in one at a time, as a list of one, so that field writes keep their
                // place between the reduced actions.
                slices.reduce({action});
            }
        }
        // The comparison includes the flow's payload, so updating("Bo") and updating("Cy") count
        // as different. The description is printed on a mismatch.
        EXPECT_EQ(slices.flow, row.flow) << slices.flow.description();
        EXPECT_EQ(slices.form.isSuccess, row.isSuccess);
        EXPECT_TRUE(alertShows(slices.form.alert, row.alert));
    }
}

// The success alerts as the sheets' containers register them.
void registerSuccessAlerts() {
    // The success rows leave an alert that alertShows has to build through AlertBuilder, so the
    // builders must be registered before those rows are checked. The titles given here are the
    // texts the rows look for. The e-mail and the password test both call this first, so either
    // can be run alone.
    AlertBuilder::registerAlert(EditEmailForm::AlertId::successEditEmail, [] {
        return AlertBuilder::AlertStyle::customDismiss("E-mail changed", "Check your mail", unaflow::Alert::Button::standard("Ok"));
    });
    AlertBuilder::registerAlert(EditPasswordForm::AlertId::successEditPassword, [] {
        return AlertBuilder::AlertStyle::customDismiss("Password changed", "Sign in again", unaflow::Alert::Button::standard("Ok"));
    });
}

TEST(EditEmailState, ActionSequences) {
    registerSuccessAlerts();
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        // While a change runs, the flow holds the new address together with the password.
        // Expecting none() after success, failure, reset and sign-out therefore also shows that
        // the password is no longer kept there.
        EditEmailFlow flow;
        std::optional<std::string> alert;
    };
    const AnyAction update(Actions::UpdateUserEmail{"new@example.com", "pw"});
    // DidUpdateUserEmail carries no id, unlike the name sheet's success, so its type alone marks
    // it as this sheet's. The sign-out row starts with an error and then an update, so that Logout
    // has both a failure and a running change behind it.
    const std::vector<Row> rows{
        {"a change starts", {update}, EditEmailFlow::updating("new@example.com", "pw"), std::nullopt},
        {"new values replace the first", {update, AnyAction(Actions::UpdateUserEmail{"b@example.com", "x"})},
         EditEmailFlow::updating("b@example.com", "x"), std::nullopt},
        {"success raises the registered alert", {update, AnyAction(Actions::DidUpdateUserEmail{})}, EditEmailFlow::none(),
         "E-mail changed"},
        {"failure", {update, errorFor(emailId)}, EditEmailFlow::none(), "Something broke"},
        {"a failure without text shows nothing", {update, errorFor(emailId, "")}, EditEmailFlow::none(), std::nullopt},
        {"another sheet's failure", {update, errorFor(nameId)}, EditEmailFlow::updating("new@example.com", "pw"), std::nullopt},
        {"the flow's name as plain text", {update, errorFor(std::string("EditEmailFlow"))},
         EditEmailFlow::updating("new@example.com", "pw"), std::nullopt},
        {"the user closes the alert", {AnyAction(Actions::DidUpdateUserEmail{}), dismissFor(emailId)}, EditEmailFlow::none(),
         std::nullopt},
        {"sign-out forgets the password and the alert", {errorFor(emailId), update, AnyAction(Actions::Logout{})},
         EditEmailFlow::none(), std::nullopt},
        {"reset", {errorFor(emailId), AnyAction(unaflow::Actions::ResetForm<EditEmailForm>{})}, EditEmailFlow::none(),
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Slices<EditEmailForm, EditEmailFlow> slices;
        // This table has no field writes, so the whole list can go through reduce in one call.
        slices.reduce(row.actions);
        EXPECT_EQ(slices.flow, row.flow) << slices.flow.description();
        EXPECT_TRUE(alertShows(slices.form.alert, row.alert));
    }
}

TEST(EditPasswordState, ActionSequences) {
    registerSuccessAlerts();
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        EditPasswordFlow flow;
        std::optional<std::string> alert;
    };
    const AnyAction update(Actions::UpdateUserPassword{"old", "new password", "new password"});
    // Shared by the rows in which the update must stay untouched. All three values are compared,
    // so a reducer that dropped or swapped one would fail.
    const EditPasswordFlow updating = EditPasswordFlow::updating("old", "new password", "new password");
    // The row with "a", "b" and "c" has a confirmation that differs from the new password, and the
    // flow still stores the three as given: the reducer does not compare them. The e-mail success
    // row shows that the two sheets do not react to each other's success action.
    const std::vector<Row> rows{
        {"a change starts", {update}, updating, std::nullopt},
        {"new values replace the first", {update, AnyAction(Actions::UpdateUserPassword{"a", "b", "c"})},
         EditPasswordFlow::updating("a", "b", "c"), std::nullopt},
        {"success raises the registered alert", {update, AnyAction(Actions::DidUpdateUserPassword{})}, EditPasswordFlow::none(),
         "Password changed"},
        {"an e-mail change's success is not this sheet's", {update, AnyAction(Actions::DidUpdateUserEmail{})}, updating,
         std::nullopt},
        {"failure", {update, errorFor(passwordId)}, EditPasswordFlow::none(), "Something broke"},
        {"a failure without text shows nothing", {update, errorFor(passwordId, "")}, EditPasswordFlow::none(), std::nullopt},
        {"another sheet's failure", {update, errorFor(emailId)}, updating, std::nullopt},
        {"the user closes the alert", {AnyAction(Actions::DidUpdateUserPassword{}), dismissFor(passwordId)},
         EditPasswordFlow::none(), std::nullopt},
        {"sign-out forgets the passwords and the alert", {errorFor(passwordId), update, AnyAction(Actions::Logout{})},
         EditPasswordFlow::none(), std::nullopt},
        {"reset", {errorFor(passwordId), AnyAction(unaflow::Actions::ResetForm<EditPasswordForm>{})}, EditPasswordFlow::none(),
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Slices<EditPasswordForm, EditPasswordFlow> slices;
        slices.reduce(row.actions);
        EXPECT_EQ(slices.flow, row.flow) << slices.flow.description();
        EXPECT_TRUE(alertShows(slices.form.alert, row.alert));
    }
}

TEST(UserProfileState, ActionSequences) {
    using Value = UserProfileFlow::Value;
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        // Just the flow's value is compared here, since loading and deleting carry no data that a
        // row would have to match.
        Value flow;
        std::optional<std::string> alert;
    };
    const AnyAction load(Actions::LoadUserInfo{});
    const AnyAction remove(Actions::DeleteUser{});
    // Between load and remove, the later one wins: load then remove gives deleteUser, remove then
    // load gives loadUser. A DidUpdateItem without an id leaves loadUser standing, whereas
    // UpdateUser returns the flow to none, so the two ways a user can arrive are not
    // interchangeable.
    const std::vector<Row> rows{
        {"opening reloads", {load}, Value::loadUser, std::nullopt},
        {"a reload's success leaves the flow loading", {load, AnyAction(unaflow::Actions::DidUpdateItem<User>(bo()))},
         Value::loadUser, std::nullopt},
        {"delete while loading", {load, remove}, Value::deleteUser, std::nullopt},
        {"reload while deleting", {remove, load}, Value::loadUser, std::nullopt},
        {"sign-out", {load, AnyAction(Actions::Logout{})}, Value::none, std::nullopt},
        {"the user is replaced", {remove, AnyAction(Actions::UpdateUser{bo()})}, Value::none, std::nullopt},
        {"failure", {remove, errorFor(profileId)}, Value::none, "Something broke"},
        {"a failure without text shows nothing", {remove, errorFor(profileId, "")}, Value::none, std::nullopt},
        {"another flow's failure", {remove, errorFor(nameId)}, Value::deleteUser, std::nullopt},
        {"the flow's name as plain text", {remove, errorFor(std::string("UserProfileFlow"))}, Value::deleteUser, std::nullopt},
        {"the user closes the alert", {errorFor(profileId), dismissFor(profileId)}, Value::none, std::nullopt},
        {"reset", {errorFor(profileId), AnyAction(unaflow::Actions::ResetForm<UserProfileForm>{})}, Value::none, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Slices<UserProfileForm, UserProfileFlow> slices;
        slices.reduce(row.actions);
        EXPECT_EQ(slices.flow.value, row.flow) << slices.flow.description();
        EXPECT_TRUE(alertShows(slices.form.alert, row.alert));
    }
}

TEST(AccountEditingFlows, DescriptionsNeverShowAPasswordNorAnAddress) {
    // Two running flows and the two actions that start such changes are printed, because the same
    // values pass through both kinds of object.
    const std::vector<std::string> printed{
        EditEmailFlow::updating("new@example.com", "hunter22").description(),
        EditPasswordFlow::updating("hunter22", "swordfish1", "swordfish2").description(),
        AnyAction(Actions::UpdateUserEmail{"new@example.com", "hunter22"}).description(),
        AnyAction(Actions::UpdateUserPassword{"hunter22", "swordfish1", "swordfish2"}).description(),
    };
    // All three passwords are looked for in all four texts, whichever text was built from them.
    // The marker is required as well, so a description that is empty or leaves the values out
    // without saying so does not pass.
    for (const std::string& text : printed) {
        for (const char* secret : {"hunter22", "swordfish1", "swordfish2"}) EXPECT_EQ(text.find(secret), std::string::npos) << text;
        EXPECT_NE(text.find("<redacted>"), std::string::npos) << text;
    }
    // The address goes into the two e-mail texts; for the two password texts this holds from the
    // start. It has a loop of its own so that a failure is labelled as personal data and not as a
    // password.
    for (const std::string& text : printed) EXPECT_EQ(text.find("new@example.com"), std::string::npos) << "personal data: " << text;
}

}  // namespace
}  // namespace tessaloom
