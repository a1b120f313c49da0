/*
 * Decides what a card's action means on the current screen and starts the captions tool; outcome
 * only names the reaction and leaves carrying it out to the caller, while openFinalCutPro acts at
 * once and returns a value only on failure.
 */
#include "Modules/UserLibrary/UserLibraryRowAction.h"

#include "Platform/Localizer.h"
#include "Platform/Workspace.h"

namespace tessaloom {

UserLibraryRowAction::Outcome UserLibraryRowAction::outcome(const PluginActions& action, ScreenType screenType) {
    switch (action.kind) {
    case PluginActions::Case::openDetails:
        return screenType == ScreenType::app ? Outcome::pushPluginPage : Outcome::nothing;
    case PluginActions::Case::install: return Outcome::toggleInstall;
    case PluginActions::Case::deletePlugin: return Outcome::deletePlugin;
    case PluginActions::Case::openFCP: return Outcome::openFinalCutPro;
    case PluginActions::Case::pluginType:
    case PluginActions::Case::switchStatus: return Outcome::nothing;
    }
    // Reached only by a kind outside the cases above, which then does nothing.
    return Outcome::nothing;
}

std::optional<unaflow::AlertBuilder::AlertStatus> UserLibraryRowAction::openFinalCutPro(platform::Workspace& workspace) {
    // On Linux loomcut plays the host's part.
    if (workspace.startCaptionsTool()) return std::nullopt;
    return unaflow::AlertBuilder::AlertStatus::error(platform::Localizer::localized("common_captions_tool_not_started"));
}

}  // namespace tessaloom
