#include "Modules/UserLibrary/UserLibraryRowAction.h"

#include "Modules/Captions/Middlewares/FCPXMLConvertionMiddleware.h"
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
    return Outcome::nothing;
}

std::optional<unaflow::AlertBuilder::AlertStatus> UserLibraryRowAction::openFinalCutPro(platform::Workspace& workspace) {
    if (const auto application = workspace.applicationURL(FCPXMLConvertionMiddleware::finalCutProIdentifiers())) {
        workspace.openFile(*application);
        return std::nullopt;
    }
    return unaflow::AlertBuilder::AlertStatus::error(platform::Localizer::localized("common_fcp_not_found"));
}

}  // namespace tessaloom
