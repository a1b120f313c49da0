/*
 * Keeps what the generate screen shows about a run: its language, its stage and its alert. An
 * action takes one branch at most, and errors and alert updates count only under the identifier of
 * GenerateCaptionsFlow.
 */
#include "Modules/GenerateCaptions/GenerateCaptionsForm.h"

#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace tessaloom {

void GenerateCaptionsForm::reduce(const unaflow::AnyAction& action) {
    const unaflow::AnyHashable generation(GenerateCaptionsFlow::id());
    if (const auto* request = action.as<Actions::GenerateAssemblyCaptions>()) {
        selectedLanguage = request->language;
    } else if (action.is<Actions::GenerateWhisperCaptions>()) {
        // The language shown beside the cues is the run's that made them: an on-device run names none.
        selectedLanguage.reset();
    } else if (const auto* error = action.as<unaflow::Actions::Error>()) {
        // Only the alert is set here; after a failure the stage goes back to none through its own
        // progress report.
        if (error->id == generation) alert = unaflow::AlertBuilder::AlertStatus::error(error->error);
    } else if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) {
        if (update->id == generation) alert = update->status;
    } else if (const auto* report = action.as<Actions::UpdateGeneratingProgress>()) {
        progress = report->stage;
    } else if (action.is<Actions::GoToStartCaptions>() || action.is<Actions::ResetCaptions>()) {
        // Only the stage is cleared; the language and the alert stay.
        progress = GeneratingStage::none();
    } else if (action.is<Actions::RestoreSession>()) {
        // A restored session counts as finished although no run took place, so the stage carries a
        // CaptionsInfo with no first value, an empty string and an empty path.
        progress = GeneratingStage::finished(CaptionsInfo{std::nullopt, std::string(), std::filesystem::path()});
        // A saved session does not say which run made its cues.
        selectedLanguage.reset();
    } else if (action.is<unaflow::Actions::ResetForm<GenerateCaptionsForm>>()) {
        *this = initial();
    }
}

}  // namespace tessaloom
