/*
 * Drives the root form with single actions and checks which menu item is selected, which one is
 * reserved and what the alert holds. Small helpers build the expected menu items and the actions,
 * and apply feeds the actions to the form one at a time, so the later steps of a test depend on
 * the state the earlier ones left. Where an action also concerns the root flow, the test steps the
 * flow by hand next to the form and compares both. The last test checks that routes compare, hash
 * and print by their identifier text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Modules/Root/MenuItem.h"
#include "Modules/Root/RootFlow.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/RootRouting.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/AlertModifier.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/TypeName.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {
namespace {

using Route = RootRouting::Route;
using unaflow::AnyAction;

std::optional<MenuItem::Id> item(Route route) { return MenuItem::Id{std::move(route)}; }

// The default identifier is a std::string wrapped as a hashable. Tests pass another text, or
// another type with the same text, to show that the form then ignores the search.
AnyAction searchText(std::string text, unaflow::AnyHashable id = std::string("SearchForm")) {
    return AnyAction(Actions::UpdateSearchQuery{std::move(id), std::move(text)});
}

// Writes selectedMenuItem by its field path instead of sending a menu action, so a test can show
// that the reservation follows a direct write of the selection too.
AnyAction selectThroughField(Route route) {
    return AnyAction(unaflow::Actions::UpdateFormField<RootForm, std::optional<MenuItem::Id>>(RootFormFields::selectedMenuItem(),
                                                                                     item(std::move(route))));
}

// Applies an action as the store does: a field update through its path, anything else through
// the reducer.
void apply(RootForm& form, const AnyAction& action) { unaflow::reducePart(form, action); }

TEST(RootForm, AFreshFormShowsTheMainCatalog) {
    const RootForm form;
    // Both fields start on the catalog, so clearing a search made before any selection still has a
    // screen to return to.
    EXPECT_EQ(form.selectedMenuItem, item(Route::mainCatalog()));
    EXPECT_EQ(form.reservedMenuItem, item(Route::mainCatalog()));
    EXPECT_FALSE(form.isCaptionsPresented);
    EXPECT_TRUE(form.alert.status.isDismissed());
    EXPECT_EQ(RootFlow{}, RootFlow::none());
}

// Selecting the library, searching "abc", clearing the text: the search keeps the reservation, so
// clearing returns to the library. The same through the reducer's actions and through field updates.
TEST(RootForm, ClearingTheSearchReturnsToTheReservedScreen) {
    struct Row {
        const char* name;
        AnyAction select;
    };
    const Row rows[] = {{"reducer", AnyAction(Actions::OpenLibrary{})}, {"field update", selectThroughField(Route::myLibrary())}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RootForm form;
        apply(form, row.select);
        EXPECT_EQ(form.selectedMenuItem, item(Route::myLibrary()));
        apply(form, searchText("abc"));
        EXPECT_EQ(form.selectedMenuItem, item(Route::search("abc")));
        EXPECT_EQ(form.reservedMenuItem, item(Route::myLibrary()));
        apply(form, searchText(""));
        EXPECT_EQ(form.selectedMenuItem, item(Route::myLibrary()));
        EXPECT_EQ(form.reservedMenuItem, item(Route::myLibrary()));
    }
    // A search written as a field update does not move the reservation either.
    RootForm form;
    apply(form, selectThroughField(Route::search("q")));
    EXPECT_EQ(form.selectedMenuItem, item(Route::search("q")));
    EXPECT_EQ(form.reservedMenuItem, item(Route::mainCatalog()));
}

TEST(RootForm, EachSearchTextIsAnotherRouteAndOnlyTheSearchFormIsHeard) {
    RootForm form;
    apply(form, searchText("a"));
    // Kept as a copy, because the next search overwrites the field.
    const auto first = form.selectedMenuItem;
    apply(form, searchText("ab"));
    EXPECT_NE(form.selectedMenuItem, first);

    const RootForm before = form;
    apply(form, searchText("zzz", std::string("HeaderBarForm")));
    apply(form, searchText("zzz", Flows::Id{"SearchForm"}));  // a flow identifier is not the text
    EXPECT_EQ(form, before);
}

TEST(RootForm, DownloadErrorsShowThePluginAndTheTextOnTwoLines) {
    RootForm form;
    apply(form, AnyAction(Actions::DownloadPluginError{Plugin::Id{42}, "Network"}));
    ASSERT_TRUE(form.alert.status.isPresented());
    // The identifier and the error text are joined by one line break, so 42 and "Network" give
    // "plugin id: 42\nNetwork".
    EXPECT_EQ(unaflow::AlertModifier::alertContent(form.alert).message, std::optional<std::string>("plugin id: 42\nNetwork"));
}

TEST(RootForm, ErrorsAndAlertsAddressedToTheRootFlowOnly) {
    RootForm form;
    // Starts as loading so that a reaction can be seen: an error addressed to this flow turns it
    // to none, one addressed elsewhere must leave it loading.
    RootFlow flow = RootFlow::loading();
    const RootForm before = form;
    const AnyAction elsewhere(unaflow::Actions::Error(std::string("Boom"), Flows::Id{"SignInFlow"}));
    apply(form, elsewhere);
    flow.reduce(elsewhere);
    EXPECT_EQ(form, before);
    EXPECT_TRUE(form.alert.status.isDismissed());
    EXPECT_EQ(flow, RootFlow::loading());

    const AnyAction here(unaflow::Actions::Error(std::string("Boom"), RootFlow::id()));
    apply(form, here);
    flow.reduce(here);
    ASSERT_TRUE(form.alert.status.isPresented());
    EXPECT_EQ(unaflow::AlertModifier::alertContent(form.alert).message, std::optional<std::string>("Boom"));
    EXPECT_EQ(flow, RootFlow::none());

    // The alert still shows "Boom" at this point, so its difference from the new status proves
    // that the update addressed by plain text was ignored. The same status sent with the flow's
    // identifier then replaces it.
    const auto status = unaflow::AlertBuilder::AlertStatus::message("Hello");
    apply(form, AnyAction(unaflow::Actions::UpdateAlertStatus(status, std::string("RootFlow"))));  // text: not addressed
    EXPECT_NE(form.alert, status);
    apply(form, AnyAction(unaflow::Actions::UpdateAlertStatus(status, RootFlow::id())));
    EXPECT_EQ(form.alert, status);
}

TEST(RootForm, LogoutAndResetReturnToTheMainCatalog) {
    RootForm form;
    apply(form, AnyAction(Actions::OpenLibrary{}));
    // Set by hand to tell the two actions apart: Logout moves the menu back to the catalog but
    // keeps this flag, while ResetForm clears it.
    form.isCaptionsPresented = true;
    apply(form, AnyAction(Actions::Logout{}));
    EXPECT_EQ(form.selectedMenuItem, item(Route::mainCatalog()));
    EXPECT_EQ(form.reservedMenuItem, item(Route::mainCatalog()));
    EXPECT_TRUE(form.isCaptionsPresented);
    apply(form, AnyAction(unaflow::Actions::ResetForm<RootForm>{}));
    EXPECT_FALSE(form.isCaptionsPresented);
    apply(form, AnyAction(Actions::OpenMainCatalog{}));
    EXPECT_EQ(form.selectedMenuItem, item(Route::mainCatalog()));
}

TEST(RootRouting, RoutesAreTheirIdentifiers) {
    // The identifiers are spelled out because they do not always match the function names: auth
    // gives "Auth" and userProfile gives "Profile". A search keeps its prefix even with an empty
    // text, which gives "search-".
    const std::vector<std::pair<Route, std::string>> rows{
        {Route::search("abc"), "search-abc"}, {Route::search(""), "search-"},  {Route::auth(), "Auth"},
        {Route::mainCatalog(), "mainCatalog"}, {Route::titles(), "titles"},    {Route::effects(), "effects"},
        {Route::transactions(), "transactions"}, {Route::myLibrary(), "myLibrary"}, {Route::settings(), "settings"},
        {Route::help(), "help"}, {Route::headerBar(), "headerBar"}, {Route::userProfile(), "Profile"},
        {Route::sideBar(), "sideBar"}};
    for (const auto& [route, id] : rows) {
        EXPECT_EQ(route.id(), id);
        // The hash must be that of the identifier text itself, so that routes with equal
        // identifiers are found as the same key in a hashed container.
        EXPECT_EQ(std::hash<MenuItem::Id>{}(MenuItem::Id{route}), std::hash<std::string>{}(id));
    }
    EXPECT_EQ(Route::search("x"), Route::search("x"));
    EXPECT_NE(Route::search("x"), Route::search("y"));
    // The type name comes without its namespace.
    EXPECT_EQ(unaflow::typeName<RootFlow>(), "RootFlow");
}

}  // namespace
}  // namespace tessaloom
