/*
 * Holds the rules for the captions tool's version label and its back control. Both back functions
 * go by the generating stage and act on the same two cases, none and finished. A step back from a
 * finished stage dispatches an action, while one from the setup writes form fields through store
 * bindings.
 */
#include "Modules/Captions/CaptionsRootRules.h"

#include "BaseKit/UserDefaults.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Platform/BundleInfo.h"
#include "Platform/EnvironmentConfig.h"

namespace tessaloom {

namespace {
constexpr std::string_view captionsFallbackVersion = "Line Spacing";
}

std::string captionsVersionName(std::string_view buildName, const std::optional<std::string>& shortVersion) {
    // The "Dev" test wins even when a short version exists: "Dev" with "2.1" gives the fallback,
    // "Release" with "2.1" gives "2.1". A short version that is present but empty is returned
    // empty.
    if (buildName == "Dev" || !shortVersion) return std::string(captionsFallbackVersion);
    return *shortVersion;
}

std::string captionsVersionName() {
    const std::string build = platform::EnvironmentConfig::stringValue(platform::EnvironmentConfig::Key::buildName);
    return captionsVersionName(build, platform::BundleInfo::main().string(platform::BundleInfo::shortVersionKey));
}

bool isCaptionsBackEnabled(const GeneratingStage& stage) {
    return stage.as<GeneratingStage::None>() || stage.as<GeneratingStage::Finished>();
}

void captionsBackStep(unaflow::EnvironmentStore<AppState>& store, basekit::UserDefaults* standardDefaults) {
    const GeneratingStage stage = store.state()->generateCaptionsForm.progress;
    if (stage.as<GeneratingStage::Finished>()) {
        // Null defaults skip the removal but not the reset. The removal comes first, so the saved
        // session is already gone when the stage changes.
        if (standardDefaults) standardDefaults->removeObject(std::string(SavedSession::storageKey));
        store.dispatch(Actions::UpdateGeneratingProgress{GeneratingStage::none()});
    } else if (stage.as<GeneratingStage::None>()) {
        store.binding(&AppState::selectFileForm, SelectFileFormFields::selectedFile()).set(std::nullopt);
        store.binding(&AppState::selectFileForm, SelectFileFormFields::selectedFileSize()).set(std::nullopt);
        store.binding(&AppState::editTitlesForm, EditTitlesFormFields::modifiedSubtitles()).set(std::nullopt);
        store.binding(&AppState::editTitlesForm, EditTitlesFormFields::modifiedSubtitlesURL()).set(std::nullopt);
    }
}

}  // namespace tessaloom
