/*
 * Feeds actions straight into the reducers of the plugin page's form and flow, without a store,
 * and compares the results with expected values. The form holds the plugin, its recommendations,
 * the section paginator and the alert, while the flow records only whether a section page is
 * loading. Both pick out their actions by the page's identifier, so many cases pair an action for
 * this page with the same one for another screen. The last test sends each action to both, because
 * the next-page rule needs the form's paginator and the flow's loading value together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Code/Common/Actions/PluginActions.h"
#include "Modules/PluginDetails/PluginDetailsFlow.h"
#include "Modules/PluginDetails/PluginDetailsForm.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;

// Matching is on the identifier value, not its text: an error carrying the plain string
// "PluginDetailsFlow" is expected to be ignored.
const ::Flows::Id pageId = PluginDetailsFlow::id();
const ::Flows::Id otherScreen{"MainCatalogFlow"};

Plugin plugin(std::int64_t id) {
    Plugin made;
    made.id = Plugin::Id{id};
    made.name = "Plugin " + std::to_string(id);
    return made;
}

// The second page in a test starts at 100, clear of the 1 to 25 used for the first.
std::vector<PluginPreviewSection> sections(int count, std::int64_t from = 1) {
    std::vector<PluginPreviewSection> made;
    for (int i = 0; i < count; ++i) made.push_back({PluginPreviewSection::Id{from + i}, "S", 0, {}});
    return made;
}

// A page that shows plugin 1, with two recommendations and a section page in flight.
PluginDetailsForm busyForm() {
    // Order matters: showing a different plugin clears the recommendations, so the plugin is set
    // before they are loaded. LoadPage comes last and leaves the paginator loading, which gives
    // the error cases something to end.
    PluginDetailsForm form = PluginDetailsForm::initial();
    form.reduce(AnyAction(Actions::LoadPluginDetails{Plugin::Id{1}}));
    form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(2), plugin(3)}, pageId, true)));
    form.reduce(AnyAction(unaflow::Actions::LoadPage(1, pageId)));
    return form;
}

TEST(PluginDetailsFormTest, Reduction) {
    // Built once and shared by the action and the expectation, because each new alert has its own
    // identifier and two separately built ones would not be equal.
    const auto presented = unaflow::AlertBuilder::AlertStatus::error(std::string("Shown"));
    struct Case {
        const char* name;
        AnyAction action;
        // Whatever the function leaves alone must stay unchanged, so an empty one states that the
        // action is ignored.
        std::function<void(PluginDetailsForm&)> expect;  // applied to the form before the action
        bool raisesAlert = false;                          // a new failure alert, with an identifier of its own
    };
    const std::vector<Case> cases{
        {"the page's error presents a failure alert and ends the section load",
         AnyAction(unaflow::Actions::Error(std::string("Offline"), pageId)),
         [](PluginDetailsForm& f) {
             // The expected paginator reduces the same action itself. The case then checks that
             // the form passes it on, without repeating the pagination rules here.
             f.paginator.reduce(AnyAction(unaflow::Actions::Error(std::string("Offline"), pageId)));
         },
         true},
        {"another screen's error", AnyAction(unaflow::Actions::Error(std::string("Offline"), otherScreen)), [](auto&) {}},
        {"an error addressed by the bare text of the identifier",
         AnyAction(unaflow::Actions::Error(std::string("Offline"), std::string("PluginDetailsFlow"))), [](auto&) {}},
        {"the page's alert status", AnyAction(unaflow::Actions::UpdateAlertStatus(presented, pageId)),
         [&](PluginDetailsForm& f) { f.alert = presented; }},
        {"another screen's alert status", AnyAction(unaflow::Actions::UpdateAlertStatus(presented, otherScreen)), [](auto&) {}},
        {"another plugin to show: the last one's recommendations go", AnyAction(Actions::LoadPluginDetails{Plugin::Id{9}}),
         [](PluginDetailsForm& f) {
             f.plugin = Plugin::Id{9};
             // Plugin 9 differs from the plugin 1 on show, so its recommendations would be wrong.
             // The next case repeats plugin 1 and expects 2 and 3 to stay.
             f.recommendations.clear();
         }},
        {"the same plugin again keeps its recommendations until new ones come",
         AnyAction(Actions::LoadPluginDetails{Plugin::Id{1}}), [](auto&) {}},
        {"the page's recommendations replace the list, in order",
         AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(5), plugin(4)}, pageId, true)),
         [](PluginDetailsForm& f) { f.recommendations = {Plugin::Id{5}, Plugin::Id{4}}; }},
        {"another screen's plugins", AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(5)}, otherScreen, true)),
         [](auto&) {}},
        {"the page's sections go to the paginator only",
         AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(3), pageId, true)),
         [](PluginDetailsForm& f) {
             // Sections and recommendations arrive under the same identifier and are told apart by
             // item type, so the recommendations must not change here.
             f.paginator.reduce(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(3), pageId, true)));
         }},
        {"stored sections prime the paginator",
         AnyAction(unaflow::Actions::SetPaginationItems<PluginPreviewSection::Id>(
             std::vector<PluginPreviewSection::Id>{{8}, {7}}, pageId)),
         [](PluginDetailsForm& f) { f.paginator.set(std::vector<PluginPreviewSection::Id>{{8}, {7}}); }},
        {"a plugin's recommendations request", AnyAction(Actions::LoadPluginReccomendations{Plugin::Id{1}}),
         [](auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginDetailsForm form = busyForm();
        // A copy rather than a second busyForm(), whose alert would carry a different identifier
        // and break the comparison.
        PluginDetailsForm expected = form;
        c.expect(expected);
        form.reduce(c.action);
        if (c.raisesAlert) {
            EXPECT_TRUE(form.alert.isPresented());
            // The new alert's identifier can't be predicted. The test requires that it is shown
            // and differs from the old one, then copies it over so that the remaining fields can
            // still be compared exactly.
            EXPECT_NE(form.alert, expected.alert);
            expected.alert = form.alert;
        }
        EXPECT_EQ(form, expected);
    }
}

TEST(PluginDetailsFormTest, TheErrorAlertCarriesTheText) {
    PluginDetailsForm form = busyForm();
    form.reduce(AnyAction(unaflow::Actions::Error(std::string("There is no plugin id"), pageId)));
    ASSERT_TRUE(form.alert.isPresented());
    // The style is dereferenced, so the assertion above has to stop the test first when no alert
    // is presented.
    EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*form.alert.status.style()).message, "There is no plugin id");
    // busyForm left page 1 loading, and the error must end that load, or the page could not ask
    // for sections again.
    EXPECT_FALSE(form.paginator.isLoading());
}

TEST(PluginDetailsFormTest, ResetGivesTheInitialPageWithANewAlert) {
    PluginDetailsForm form = busyForm();
    // A full page of 25 followed by a request for page 2 moves the paginator's items, page number
    // and loading state away from their initial values, so the reset has something to undo.
    form.reduce(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(25), pageId, true)));
    form.reduce(AnyAction(unaflow::Actions::LoadPage(2, pageId)));
    const auto alertBefore = form.alert;

    form.reduce(AnyAction(unaflow::Actions::ResetForm<PluginDetailsForm>{}));
    // The fields are checked one by one because comparing with initial() as a whole would fail on
    // the alert identifier.
    EXPECT_EQ(form.plugin, std::nullopt);
    EXPECT_TRUE(form.recommendations.empty());
    EXPECT_TRUE(form.paginator.items().empty());
    EXPECT_EQ(form.paginator.page(), PaginationPage::number(1));
    EXPECT_EQ(form.paginator.perPage(), 25);
    EXPECT_EQ(form.paginator.initialPage(), 1);
    EXPECT_FALSE(form.paginator.usePrefixForFirstPage());
    EXPECT_FALSE(form.paginator.isLoading());
    EXPECT_EQ(form.paginator.flowId(), ::Flows::Id{"PluginDetailsFlow"});
    EXPECT_FALSE(form.alert.isPresented());
    EXPECT_NE(form.alert.id, alertBefore.id);
    EXPECT_NE(form.alert.id, PluginDetailsForm::initial().alert.id) << "every reset makes a new alert identifier";
}

TEST(PluginDetailsFlowTest, Reduction) {
    using Value = PluginDetailsFlow::Value;
    struct Case {
        const char* name;
        Value before;
        AnyAction action;
        Value after;
    };
    // The identifier alone does not decide. Recommendations for this page leave the flow loading,
    // since only sections or an error end a section load.
    const std::vector<Case> cases{
        {"the page's LoadPage", Value::none, AnyAction(unaflow::Actions::LoadPage(2, pageId)), Value::loading},
        {"another screen's LoadPage", Value::none, AnyAction(unaflow::Actions::LoadPage(1, otherScreen)), Value::none},
        {"the page's sections", Value::loading,
         AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(1), pageId, true)), Value::none},
        {"another screen's sections", Value::loading,
         AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(1), otherScreen, true)), Value::loading},
        {"the page's recommendations are no page of sections", Value::loading,
         AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(2)}, pageId, true)), Value::loading},
        {"the page's error", Value::loading, AnyAction(unaflow::Actions::Error(std::string("x"), pageId)), Value::none},
        {"another screen's error", Value::loading, AnyAction(unaflow::Actions::Error(std::string("x"), otherScreen)),
         Value::loading},
        {"opening a plugin", Value::none, AnyAction(Actions::LoadPluginDetails{Plugin::Id{1}}), Value::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a chosen value, so no earlier actions are needed to reach the
        // loading state.
        PluginDetailsFlow flow{{}, c.before};
        flow.reduce(c.action);
        EXPECT_EQ(flow.value, c.after);
    }
    EXPECT_EQ(PluginDetailsFlow::id(), ::Flows::Id{"PluginDetailsFlow"});
    EXPECT_EQ(PluginDetailsFlow::initial(), PluginDetailsFlow{});
    EXPECT_TRUE(PluginDetailsFlow::initial().isNone());
}

TEST(PluginDetailsFlowTest, NextPageOnlyWhenIdleAndNotOnTheLastPage) {
    PluginDetailsForm form = busyForm();
    PluginDetailsFlow flow;
    // Keeps form and flow in step, as they would be when both receive each action from a store.
    const auto both = [&](const AnyAction& action) {
        form.reduce(action);
        flow.reduce(action);
    };
    // The form has already seen this request in busyForm, but the flow is new and still idle, so
    // it is sent again to both.
    both(AnyAction(unaflow::Actions::LoadPage(1, pageId)));
    EXPECT_EQ(form.nextPage(flow), std::nullopt) << "page 1 is on its way";
    both(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(25), pageId, true)));
    // 25 sections fill a page, so page 1 is not marked as the last one and the flow is idle again:
    // the answer is 2.
    EXPECT_EQ(form.nextPage(flow), 2);
    both(AnyAction(unaflow::Actions::LoadPage(2, pageId)));
    EXPECT_EQ(form.nextPage(flow), std::nullopt) << "a second request while page 2 loads";
    both(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(3, 100), pageId, true)));
    // Three sections are fewer than 25, so page 2 becomes the last page. The flow is idle by now,
    // which means the empty answer below comes from the paginator alone.
    EXPECT_EQ(form.paginator.page(), PaginationPage::lastPage(2));
    EXPECT_EQ(form.nextPage(flow), std::nullopt) << "past the last page";
}

}  // namespace
}  // namespace tessaloom
