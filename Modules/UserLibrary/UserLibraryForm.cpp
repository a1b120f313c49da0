/*
 * Keeps the library's list and alert in step with the actions passing through: the paginator sees
 * each one first, then at most one branch changes the rest of the form.
 */
#include "Modules/UserLibrary/UserLibraryForm.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/Reducing.h"

namespace tessaloom {

void UserLibraryForm::reduce(const unaflow::AnyAction& action) {
    // This must stay ahead of the branches: a reset or sign-out then replaces the whole form,
    // including whatever the paginator just did.
    unaflow::reducePart(paginator, action);
    const auto libraryId = UserLibraryFlow::id();
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == libraryId) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == libraryId) alert = update->status;
    } else if (action.is<unaflow::Actions::ResetForm<UserLibraryForm>>() || action.is<Actions::Logout>()) {
        *this = initial();
    } else if (const auto* deleted = action.as<Actions::PluginDeleted>()) {
        paginator.remove(deleted->id);
    }
}

}  // namespace tessaloom
