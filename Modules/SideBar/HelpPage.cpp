#include "Modules/SideBar/HelpPage.h"

#include "Platform/BundleInfo.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/Workspace.h"

namespace tessaloom::HelpPage {

std::optional<std::string> address() {
    const auto configured = platform::BundleInfo::main().string(bundleKey);
    if (!configured) return std::nullopt;
    return platform::DesktopWorkspace::browserURL(*configured);
}

bool open() {
    // The workspace applies its own rules to the raw setting, so a refused address never reaches the
    // browser whatever this side checked.
    const auto configured = platform::BundleInfo::main().string(bundleKey);
    if (!configured) return false;
    return platform::Workspace::current()->openBrowserURL(*configured);
}

}  // namespace tessaloom::HelpPage
