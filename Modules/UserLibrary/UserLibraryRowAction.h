#pragma once

#include <optional>

#include "Code/Common/CustomViews/Row/PluginActions.h"
#include "Modules/UserLibrary/UserLibraryRouting.h"
#include "Unaflow/alerts/AlertBuilder.h"

namespace platform {
class Workspace;
}

namespace tessaloom {

// What the library screen does with an action one of its cards reports.
struct UserLibraryRowAction {
    enum class Outcome {
        nothing,
        pushPluginPage,   // the plugin's page on the library's own stack
        toggleInstall,    // installs, or uninstalls an installed plugin (the container decides)
        deletePlugin,     // from the account, after the container's confirmation
        openFinalCutPro,
    };

    // openDetails opens the page only inside Tessaloom's window: the workflow extension's library
    // shows no pages. A type button does nothing on this screen.
    static Outcome outcome(const PluginActions& action, ScreenType screenType);

    // Starts the captions tool through the workspace (loomcut plays the host's part on Linux). When it
    // cannot be started: the alert to raise on the library, the text of
    // "common_captions_tool_not_started", as an error for the library would raise it.
    static std::optional<unaflow::AlertBuilder::AlertStatus> openFinalCutPro(platform::Workspace& workspace);
};

}  // namespace tessaloom
