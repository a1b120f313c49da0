#pragma once

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/UserLibrary/UserLibraryFlow.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/paginator/Paginator.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the library screen holds: its alert (a failure, or the delete confirmation), the sort order,
// and the identifiers of the loaded plugins in list order with the paging position (25 a page). The
// plugins themselves live in AllPlugins.
struct UserLibraryForm {
    static constexpr int perPage = 25;

    unaflow::AlertBuilder::AlertStatus alert;
    PluginSortedType sortBy = PluginSortedType::newest;
    unaflow::Paginator<Plugin, ::Flows::Id> paginator{UserLibraryFlow::id(), perPage, false, 1};

    static UserLibraryForm initial() { return {}; }

    // The paginator first, then the first of: an error for the library (a failure alert), an alert
    // status for the library, the form's reset or a sign-out (a fresh form with a new alert
    // identifier), a plugin deleted from the account (its identifier leaves the list: the reload of
    // the current page that goes with it cannot take it out of an earlier page).
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const UserLibraryForm&, const UserLibraryForm&) = default;
};

// The paths the screen writes through field updates.
namespace UserLibraryFormFields {
inline auto sortBy() { return UNAFLOW_FIELD(UserLibraryForm, sortBy); }
inline auto alert() { return UNAFLOW_FIELD(UserLibraryForm, alert); }
}  // namespace UserLibraryFormFields

}  // namespace tessaloom
