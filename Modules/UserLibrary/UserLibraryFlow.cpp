/*
 * Moves the library between idle, loading a page and deleting a plugin as actions pass through.
 * Paging, error and item-deletion actions count only when tagged with the library's identifier,
 * since other flows use the same action types. Sign-in, sign-out and DeletePlugin carry no such
 * check.
 */
#include "Modules/UserLibrary/UserLibraryFlow.h"

#include <string>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

void UserLibraryFlow::reduce(const unaflow::AnyAction& action) {
    const unaflow::AnyHashable libraryId(id());
    if (const auto* load = action.as<unaflow::Actions::LoadPage>()) {
        // The whole value is replaced, so no page or plugin of the previous case lingers to upset
        // the default equality.
        if (load->id == libraryId) *this = loading(load->pageNumber);
    } else if (const auto* loaded = action.as<unaflow::Actions::DidLoadItems<Plugin>>()) {
        if (loaded->id == libraryId) *this = none();
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == libraryId) *this = none();
    } else if (action.is<Actions::SetUserSignedIn>()) {
        *this = loading(1);
    } else if (const auto* deletion = action.as<Actions::DeletePlugin>()) {
        *this = deletePlugin(deletion->id);
    } else if (const auto* deleted = action.as<unaflow::Actions::DeleteItem<Plugin>>()) {
        // The identifier compared here is the flow's tag, not the plugin's. A deletion that fails
        // ends through the Error branch instead.
        if (deleted->id == libraryId) *this = none();
    } else if (action.is<Actions::Logout>()) {
        *this = none();
    }
}

std::string UserLibraryFlow::description() const {
    switch (kind) {
        case Case::loading: return "loading(" + std::to_string(page) + ")";
        case Case::deletePlugin: return "deletePlugin(" + std::to_string(plugin.value) + ")";
        case Case::none: break;
    }
    return "none";
}

}  // namespace tessaloom
