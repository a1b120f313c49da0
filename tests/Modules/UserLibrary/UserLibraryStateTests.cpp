/*
 * Checks how the library's flow and form turn actions into state, by calling reduce() on plain
 * values with no store, middleware or backend. The flow says what the library is busy with, while
 * the form holds the sort order, the paginated list and the alert. Page loads, loaded plugins,
 * errors and alert updates count only when they carry the library's key; sign-in, sign-out and
 * plugin deletion carry no key and are followed wherever they come from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Modules/UserLibrary/UserLibraryFlow.h"
#include "Modules/UserLibrary/UserLibraryForm.h"
#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;

const ::Flows::Id libraryKey = UserLibraryFlow::id();
const ::Flows::Id otherKey{"MainCatalogFlow"};

// Only the id is set and the other fields keep their defaults; pluginsFrom(7, 1)[0] is therefore
// plugin 7.
std::vector<Plugin> pluginsFrom(std::int64_t from, int count) {
    std::vector<Plugin> plugins;
    for (int i = 0; i < count; ++i) {
        Plugin plugin;
        plugin.id = Plugin::Id{from + i};
        plugins.push_back(plugin);
    }
    return plugins;
}

std::vector<std::int64_t> shownIn(const UserLibraryForm& form) {
    std::vector<std::int64_t> ids;
    for (const auto& id : form.paginator.items()) ids.push_back(id.value);
    return ids;
}

TEST(UserLibraryFlowTest, FollowsTheLibrarysActionsAndIgnoresOtherScreens) {
    struct Case {
        const char* name;
        UserLibraryFlow before;
        AnyAction action;
        UserLibraryFlow after;
    };
    // Page 2 is used so that an ignored action, which leaves loading(2), cannot be mistaken for a
    // finished load or for the loading(1) of a sign-in.
    const auto busy = UserLibraryFlow::loading(2);
    // A sign-in leads to loading(1) whatever went before and whichever user it carries. An item
    // deletion ends the running deletion only when it names the library's key; without a key the
    // flow stays as it was.
    const std::vector<Case> cases{
        {"the library's page request", UserLibraryFlow::none(), AnyAction(unaflow::Actions::LoadPage(3, libraryKey)),
         UserLibraryFlow::loading(3)},
        {"another screen's page request", UserLibraryFlow::none(), AnyAction(unaflow::Actions::LoadPage(3, otherKey)),
         UserLibraryFlow::none()},
        {"the library's plugins", busy, AnyAction(unaflow::Actions::DidLoadItems<Plugin>(pluginsFrom(1, 2), libraryKey, true)),
         UserLibraryFlow::none()},
        {"another screen's plugins", busy, AnyAction(unaflow::Actions::DidLoadItems<Plugin>(pluginsFrom(1, 2), otherKey, true)), busy},
        {"the library's error", busy, AnyAction(unaflow::Actions::Error(std::string("down"), libraryKey)), UserLibraryFlow::none()},
        {"another screen's error", busy, AnyAction(unaflow::Actions::Error(std::string("down"), otherKey)), busy},
        {"a sign-in", UserLibraryFlow::deletePlugin(Plugin::Id{4}), AnyAction(Actions::SetUserSignedIn{User::signedOut()}),
         UserLibraryFlow::loading(1)},
        {"a deletion from anywhere", busy, AnyAction(Actions::DeletePlugin{Plugin::Id{7}}),
         UserLibraryFlow::deletePlugin(Plugin::Id{7})},
        {"the library's item deletion", UserLibraryFlow::deletePlugin(Plugin::Id{7}),
         AnyAction(unaflow::Actions::DeleteItem<Plugin>(pluginsFrom(7, 1)[0], unaflow::AnyHashable(libraryKey))),
         UserLibraryFlow::none()},
        {"an item deletion for nobody", UserLibraryFlow::deletePlugin(Plugin::Id{7}),
         AnyAction(unaflow::Actions::DeleteItem<Plugin>(pluginsFrom(7, 1)[0])), UserLibraryFlow::deletePlugin(Plugin::Id{7})},
        {"a sign-out while a 401 left it loading", UserLibraryFlow::loading(1), AnyAction(Actions::Logout{}),
         UserLibraryFlow::none()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, since reduce() changes the flow in place and the cases are const.
        UserLibraryFlow flow = c.before;
        flow.reduce(c.action);
        EXPECT_EQ(flow, c.after) << flow.description();
    }
}

TEST(UserLibraryFlowTest, TheIdentifierIsTheTypesName) { EXPECT_EQ(UserLibraryFlow::id(), ::Flows::Id{"UserLibraryFlow"}); }

// A form holding three full pages (ids 100..174) on page 3, with a presented alert and a new sort.
UserLibraryForm threePagesSortedByName() {
    UserLibraryForm form;
    form.sortBy = PluginSortedType::aToZ;
    for (int page = 1; page <= 3; ++page) {
        // Each page is requested before its plugins are delivered, as in a real load. Page 1
        // brings ids 100..124, page 2 125..149 and page 3 150..174; the pages are full, so page 3
        // is not marked as the last.
        form.reduce(AnyAction(unaflow::Actions::LoadPage(page, libraryKey)));
        form.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>(pluginsFrom(100 + (page - 1) * 25, 25), libraryKey, true)));
    }
    form.reduce(AnyAction(unaflow::Actions::Error(std::string("Server down"), libraryKey)));
    return form;
}

TEST(UserLibraryFormTest, StartsNewestOnAnEmptyFirstPageOfTwentyFive) {
    const auto form = UserLibraryForm::initial();
    EXPECT_EQ(form.sortBy, PluginSortedType::newest);
    EXPECT_TRUE(form.paginator.items().empty());
    EXPECT_EQ(form.paginator.page(), PaginationPage::number(1));
    EXPECT_EQ(form.paginator.perPage(), 25);
    EXPECT_EQ(form.paginator.flowId(), libraryKey);
    EXPECT_FALSE(form.paginator.isLoading());
    EXPECT_FALSE(form.alert.isPresented());
}

TEST(UserLibraryFormTest, AResetAndASignOutBothStartAfresh) {
    const std::vector<AnyAction> resets{AnyAction(unaflow::Actions::ResetForm<UserLibraryForm>{}), AnyAction(Actions::Logout{})};
    for (const auto& reset : resets) {
        SCOPED_TRACE(reset.description());
        auto form = threePagesSortedByName();
        ASSERT_TRUE(form.alert.isPresented());
        // Kept to show below that the reset puts a different status in place of the presented one.
        const auto oldAlert = form.alert;
        form.reduce(reset);
        EXPECT_EQ(form.sortBy, PluginSortedType::newest);
        EXPECT_TRUE(form.paginator.items().empty());
        EXPECT_EQ(form.paginator.page(), PaginationPage::number(1));
        EXPECT_FALSE(form.alert.isPresented());
        EXPECT_NE(form.alert, oldAlert);
    }
}

TEST(UserLibraryFormTest, OnlyTheLibrarysErrorsAndAlertsReachItsAlert) {
    // A reference copy: comparing whole forms shows that actions with another screen's key change
    // no part of the form, not just that no alert appears.
    const UserLibraryForm untouched;
    UserLibraryForm form = untouched;
    form.reduce(AnyAction(unaflow::Actions::Error(std::string("elsewhere"), otherKey)));
    form.reduce(AnyAction(unaflow::Actions::UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus::error("elsewhere"), otherKey)));
    EXPECT_EQ(form, untouched);

    form.reduce(AnyAction(unaflow::Actions::Error(std::string("Server down"), libraryKey)));
    ASSERT_TRUE(form.alert.isPresented());
    EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*form.alert.status.style()).message, "Server down");

    // A default-built status presents nothing, so sending it with the library's key is how the
    // alert is dismissed.
    const auto dismissed = unaflow::AlertBuilder::AlertStatus{};
    form.reduce(AnyAction(unaflow::Actions::UpdateAlertStatus(dismissed, libraryKey)));
    EXPECT_EQ(form.alert, dismissed);
}

TEST(UserLibraryFormTest, ADeletedPluginLeavesTheListWhereverItStood) {
    auto form = threePagesSortedByName();
    // What the deletion's answer brings: the reload of page 3, then the deletion itself.
    form.reduce(AnyAction(unaflow::Actions::LoadPage(3, libraryKey)));
    // Plugin 110 stands on page 1 while page 3 is being reloaded, so the reload could not take it
    // out; this action has to.
    form.reduce(AnyAction(Actions::PluginDeleted{Plugin::Id{110}}));

    const auto shown = shownIn(form);
    // 75 plugins less one. 110 stood at index 10, so 111 moves up into its place.
    EXPECT_EQ(shown.size(), 74u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 110), 0);
    EXPECT_EQ(shown[10], 111) << "the others keep their order";
    // Taking a plugin out neither moves the paginator to another page nor ends the load in
    // progress, which finishes only with its own answer.
    EXPECT_EQ(form.paginator.page(), PaginationPage::number(3));
    EXPECT_TRUE(form.paginator.isLoading()) << "the reload still runs";

    // The whole form is compared, so a deletion of an unknown id must leave the order, page,
    // loading mark and alert alone as well.
    const auto before = form;
    form.reduce(AnyAction(Actions::PluginDeleted{Plugin::Id{999}}));
    EXPECT_EQ(form, before) << "a plugin not in the list changes nothing";
}

}  // namespace
}  // namespace tessaloom
