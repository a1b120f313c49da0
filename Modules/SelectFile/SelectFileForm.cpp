/*
 * Updates the file selection form from dispatched actions, one branch per action; others leave it
 * unchanged.
 */
#include "Modules/SelectFile/SelectFileForm.h"

#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {

void SelectFileForm::reduce(const unaflow::AnyAction& action) {
    // Errors and alert updates carry an id, and only those of the captions flow reach this form's
    // alert.
    const unaflow::AnyHashable generation(GenerateCaptionsFlow::id());
    if (const auto* error = action.as<unaflow::Actions::Error>()) {
        if (error->id == generation) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == generation) alert = update->status;
    } else if (action.is<Actions::InstallingAssets>()) {
        shouldPresentRestartDialogue = true;
    } else if (action.is<Actions::ResetCaptions>()) {
        selectedFile.reset();
    } else if (const auto* restore = action.as<Actions::RestoreSession>()) {
        // Restoring takes name and path from the session as they are, without checking that the
        // file still exists, and withdraws the saved session offer.
        selectedFile = AudioFile{restore->session.selectedFileName, restore->session.selectedFileURL};
        hasSavedSession = false;
    } else if (action.is<Actions::DismissSavedSession>()) {
        // Dismissing withdraws the offer alone; a file already selected stays.
        hasSavedSession = false;
    } else if (action.is<unaflow::Actions::ResetForm<SelectFileForm>>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
