/*
 * Turns dispatched actions into changes of the root window's form: the selected screen, the
 * reserved one and the alert. reduce tests the action against one type after another and acts on
 * the first match; an action that matches none leaves the form unchanged. Screen changes go
 * through select, except that emptying the search text copies the reserved screen back directly.
 */
#include "Modules/Root/RootForm.h"

#include <string>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Modules/Root/RootFlow.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {

namespace {

bool isAddressedToRootFlow(const unaflow::AnyHashable& id) { return id == unaflow::AnyHashable(RootFlow::id()); }

}  // namespace

void RootForm::select(std::optional<MenuItem::Id> item) {
    const bool isSearch = item && item->value.kind() == RootRouting::Route::Case::search;
    // With myLibrary selected, typing "cat" selects search("cat") while the reservation stays
    // myLibrary. An empty item counts as no search, so it empties the reservation too. The copy
    // must come before the move on the next line.
    if (!isSearch) reservedMenuItem = item;
    selectedMenuItem = std::move(item);
}

void RootForm::reduce(const unaflow::AnyAction& action) {
    if (action.as<Actions::OpenLibrary>()) {
        select(MenuItem::Id{RootRouting::Route::myLibrary()});
    } else if (action.as<Actions::OpenMainCatalog>()) {
        select(MenuItem::Id{RootRouting::Route::mainCatalog()});
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // Errors raised under another flow's id leave the window-wide alert as it is.
        if (isAddressedToRootFlow(error->id)) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* failed = action.as<Actions::DownloadPluginError>()) {
        alert = unaflow::AlertBuilder::AlertStatus::error("plugin id: " + std::to_string(failed->id.value) + "\n" +
                                                          failed->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (isAddressedToRootFlow(update->id)) alert = update->status;
    } else if (action.as<unaflow::Actions::ResetForm<RootForm>>()) {
        *this = RootForm{};
    } else if (action.as<Actions::Logout>()) {
        select(MenuItem::Id{RootRouting::Route::mainCatalog()});
    } else if (const auto* search = action.as<Actions::UpdateSearchQuery>()) {
        if (search->id != unaflow::AnyHashable(std::string(searchFormId))) return;
        if (search->value.empty()) {
            // The reservation survives the copy, so emptying the text twice gives the same screen.
            selectedMenuItem = reservedMenuItem;
        } else {
            select(MenuItem::Id{RootRouting::Route::search(search->value)});
        }
    }
}

namespace RootFormFields {

unaflow::FieldPath<RootForm, std::optional<MenuItem::Id>> selectedMenuItem() {
    return UNAFLOW_FIELD(RootForm, selectedMenuItem).withSetter([](RootForm& form, std::optional<MenuItem::Id> item) {
        form.select(std::move(item));
    });
}

}  // namespace RootFormFields

}  // namespace tessaloom
