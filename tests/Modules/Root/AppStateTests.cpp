/*
 * Tests the application's whole state: its members and the order they are visited in, what a first
 * launch holds, what equality covers and how a dispatched action reaches the forms. Each state is
 * built from the services of a FakeServices, and a second set of fakes stands for a second launch.
 * Separately built states differ even when nothing has happened, so the equality tests start from
 * copies of one state and change a single part. Actions are either reduced directly into a part or
 * sent through a test store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/Platform/FatalStop.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Modules/Root/AppState.h"
#include "tests/support/app/FakeServices.h"
#include "UnaflowCore/store/XCTestStore.h"

namespace tessaloom {
namespace {

using roottest::FakeServices;

TEST(AppState, MembersAreTheFiftyEightInDeclarationOrder) {
    // Order counts as well as content: a name added, dropped, renamed or moved in memberNames()
    // fails the comparison, so this list has to change with it.
    const std::vector<std::string_view> golden{
        "allSections", "allSectionItems", "allCategories", "allPlugins", "allPluginPreviewSections",
        "allPluginPreviews", "allSettingsLinks", "rootForm", "rootFlow", "authForm", "authFlow", "signInForm",
        "signInFlow", "signUpForm", "signUpFlow", "forgotPasswordForm", "forgotPasswordFlow", "userForm",
        "mainCatalogForm", "mainCatalogFlow", "pluginTypeForm", "pluginTypePluginsFlow", "pluginTypeCategoriesFlow",
        "headerBarForm", "headerBarFlow", "userProfileForm", "userProfileFlow", "editNameForm", "editNameFlow",
        "editEmailForm", "editEmailFlow", "editPasswordForm", "editPasswordFlow", "pluginDetailsForm",
        "pluginDetailsFlow", "categoryDetailsForm", "categoryDetailsFlow", "mediaGalleryForm", "mediaGalleryFlow",
        "informationForm", "informationFlow", "sectionDetailsForm", "sectionDetailsFlow", "searchForm",
        "searchCategoriesFlow", "searchPluginsFlow", "userLibraryForm", "userLibraryFlow", "previewDetailsForm",
        "previewDetailsFlow", "downloadForm", "analyticsReducer", "generateCaptionsForm", "generateCaptionsFlow",
        "selectFileForm", "editTitlesForm", "editTitlesFlow", "fcpxmlConvertionFlow"};
    const auto& names = AppState::memberNames();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), golden);

    // forEachPart visits exactly these members, in this order.
    FakeServices fakes;
    AppState state(fakes.services());
    std::vector<const void*> visited;
    // The parts have different types, so their addresses identify them. `auto&` binds to the
    // member itself; a parameter taken by value would give the address of a temporary copy and
    // match nothing below.
    state.forEachPart([&visited](auto& part) { visited.push_back(&part); });
    // Guards the fixed indices below, which would read past the end of a shorter list.
    ASSERT_EQ(visited.size(), golden.size());
    EXPECT_EQ(visited.front(), &state.allSections);
    // Positions count from zero in the golden list: "allPlugins" is 3, "userForm" 17 and
    // "analyticsReducer" 51. Together with both ends they sample the order across the whole list.
    EXPECT_EQ(visited[3], &state.allPlugins);
    EXPECT_EQ(visited[17], &state.userForm);
    EXPECT_EQ(visited[51], &state.analyticsReducer);
    EXPECT_EQ(visited.back(), &state.fcpxmlConvertionFlow);
}

TEST(AppState, FirstLaunchIsSignedOutWithNoPluginsAndTwoLaunchesDiffer) {
    FakeServices first;
    FakeServices second;
    const AppState a(first.services());
    const AppState b(second.services());
    EXPECT_TRUE(a.allPlugins.byId().empty());
    EXPECT_EQ(a.userForm.user().token, std::optional<std::string>(""));
    EXPECT_FALSE(a.userForm.isSignedIn());
    // Every signed-out user draws its own identifier.
    EXPECT_NE(a, b);
    EXPECT_EQ(a, AppState(a));
}

TEST(AppState, EqualityIgnoresOnlyTheAnalyticsPart) {
    FakeServices fakes;
    const AppState state(fakes.services());

    AppState otherAnalytics = state;
    otherAnalytics.analyticsReducer.composite.wrappedValue = AnalyticsComposite{{}};
    EXPECT_EQ(otherAnalytics, state);

    AppState otherRoot = state;
    otherRoot.rootForm.isCaptionsPresented = true;
    EXPECT_NE(otherRoot, state);

    // Same identifiers, one plugin's installed files different.
    Plugin plugin;
    // A download for a plugin the form does not know is ignored, so both copies load plugin 7
    // first. They are equal until one of them receives a file list.
    plugin.id = Plugin::Id{7};
    AppState withFiles = state;
    AppState withOtherFiles = state;
    withFiles.allPlugins.reduce(unaflow::AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin)));
    withOtherFiles.allPlugins.reduce(unaflow::AnyAction(unaflow::Actions::DidLoadItem<Plugin>(plugin)));
    EXPECT_EQ(withFiles, withOtherFiles);
    withOtherFiles.allPlugins.reduce(unaflow::AnyAction(Actions::PluginDownloaded{plugin.id, {"/tmp/a"}}));
    EXPECT_NE(withFiles, withOtherFiles);
}

TEST(AppState, ADispatchThroughTheStoreReachesTheUserAndRootForms) {
    FakeServices fakes;
    unaflow::XCTestStore<AppState> store(AppState(fakes.services()));
    // The library is opened first so that the selection is not mainCatalog when Logout arrives;
    // otherwise its return there could not be told from a selection that never moved.
    store.dispatch(Actions::OpenLibrary{});
    User user(std::string("t0k"), User::Id{5}, "Ada", {});
    store.dispatch(Actions::SetUserSignedIn{user});
    EXPECT_EQ(store.state()->rootForm.selectedMenuItem, MenuItem::Id{RootRouting::Route::myLibrary()});
    EXPECT_EQ(store.state()->userForm.user(), user);

    store.dispatch(Actions::Logout{});
    EXPECT_EQ(store.state()->rootForm.selectedMenuItem, MenuItem::Id{RootRouting::Route::mainCatalog()});
    EXPECT_FALSE(store.state()->userForm.isSignedIn());
    // Lets remaining work finish while the store and `fakes` still exist. The expectations above
    // needed no wait, because the state has already changed when dispatch returns.
    store.runUntilIdle();
}

TEST(AppState, AMissingGroupSuiteIsFatal) {
    FakeServices fakes;
    auto services = fakes.services();
    // The other services stay as they were, so the null group suite alone can stop the
    // construction.
    services.groupDefaults = nullptr;
    // Has to exist before the state is constructed: it turns the fatal stop into a FatalStop
    // exception that EXPECT_THROW can catch.
    platformtests::ThrowingFatalHandler fatal;
    EXPECT_THROW(AppState{services}, platformtests::FatalStop);
}

}  // namespace
}  // namespace tessaloom
