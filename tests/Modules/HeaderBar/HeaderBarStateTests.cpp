/*
 * Runs actions straight through the reducers of the header bar's form and flow, and of the root
 * form, then checks the state they leave. There is no store or view: each test makes the initial
 * state, reduces the actions in order and reads the result. Addressing is the main rule here, as
 * an action with another identifier has to leave the header's state alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Modules/HeaderBar/HeaderBarFlow.h"
#include "Modules/HeaderBar/HeaderBarForm.h"
#include "Modules/HeaderBar/SearchQueryActions.h"
#include "Modules/Root/RootForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using AlertStatus = unaflow::AlertBuilder::AlertStatus;

// Other code can address this flow by writing its name in a Flows::Id, so the two have to be
// equal.
TEST(HeaderBarState, FlowIdentifierIsTheTypeName) { EXPECT_EQ(HeaderBarFlow::id(), Flows::Id{"HeaderBarFlow"}); }

TEST(HeaderBarState, OnlyActionsAddressedToTheHeaderBarChangeItsSlices) {
    const AnyAction ownError(unaflow::Actions::Error(std::string("Broke"), HeaderBarFlow::id()));
    const AnyAction otherError(unaflow::Actions::Error(std::string("Broke"), Flows::Id{"SignInFlow"}));
    // Same letters as the flow's identifier but of type std::string, so it must not match.
    const AnyAction nameAsText(unaflow::Actions::Error(std::string("Broke"), unaflow::AnyHashable(std::string("HeaderBarFlow"))));
    const AnyAction reset(unaflow::Actions::ResetForm<HeaderBarForm>{});
    struct Row {
        const char* name;
        std::vector<AnyAction> actions;
        bool alertShown;
        HeaderBarFlow::Value flow;
    };
    // The rows that dismiss an alert reduce ownError first, since otherwise there would be no
    // alert to remove. Their flow stays at none, as a dismissal does not start loading again.
    const std::vector<Row> rows = {
        {"an error of this flow shows an alert and stops loading", {ownError}, true, HeaderBarFlow::Value::none},
        {"an error of another flow changes nothing", {otherError}, false, HeaderBarFlow::Value::loading},
        {"the flow's name as plain text is not its identifier", {nameAsText}, false, HeaderBarFlow::Value::loading},
        {"a reset dismisses the alert", {ownError, reset}, false, HeaderBarFlow::Value::none},
        {"a dismissal addressed to the flow dismisses the alert",
         {ownError, AnyAction(unaflow::Actions::UpdateAlertStatus(AlertStatus::dismissed(), HeaderBarFlow::id()))},
         false,
         HeaderBarFlow::Value::none},
    };
    for (const auto& row : rows) {
        HeaderBarForm form = HeaderBarForm::initial();
        // Starting from loading makes the effect visible: an error of this flow turns it to none,
        // and a foreign one leaves it as it was.
        HeaderBarFlow flow = HeaderBarFlow::of(HeaderBarFlow::Value::loading);
        for (const auto& action : row.actions) {
            form.reduce(action);
            flow.reduce(action);
        }
        EXPECT_EQ(form.alert.isPresented(), row.alertShown) << row.name;
        EXPECT_EQ(flow.value, row.flow) << row.name;
    }
}

// The root window follows the header's search: a text selects the search route, the empty text goes
// back to the screen the search started from.
TEST(HeaderBarState, TheSearchGroupSelectsTheSearchRouteAndTheEmptyTextReturns) {
    RootForm root = RootForm::initial();
    // Gives the root a known screen to return to before the search begins.
    root.select(MenuItem::Id{RootRouting::Route::titles()});
    const auto reduce = [&](const std::string& text) {
        const auto group = searchQueryActions(text);
        // The root form reduces single actions, so the group is taken apart and its members are
        // applied in order. Those that do not concern the root have to leave the selection intact.
        for (const auto& member : group.members()) root.reduce(member.action);
    };
    reduce("abc");
    ASSERT_TRUE(root.selectedMenuItem);
    // The typed text is part of the route's id, so another query would give another id.
    EXPECT_EQ(root.selectedMenuItem->value.id(), "search-abc");
    reduce("");
    ASSERT_TRUE(root.selectedMenuItem);
    // Returning to "titles" shows that the screen chosen before the search was remembered while
    // the search route was selected.
    EXPECT_EQ(root.selectedMenuItem->value.id(), "titles");
}

}  // namespace
}  // namespace tessaloom
