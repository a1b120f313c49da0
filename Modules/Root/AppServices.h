#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "BaseKit/SafetyStorage.h"
#include "Code/Common/Installation/LaunchAgentService.h"

namespace tessaloom {

// What the persisting parts of AppState reach outside the process: the keychain, the application
// group's defaults, the clean-up agent and the removal of installed files. Start-up passes
// production(); tests pass in-memory storages, a recording agent service and a remover that fails
// where they want it to.
struct AppServices {
    // Removes one installed item (a file, a link or a folder tree); throws a LocalizedError when it
    // is refused (outside the Motion Templates folder) or fails.
    using RemoveItem = std::function<void(const std::filesystem::path&)>;

    std::shared_ptr<basekit::SafetyStorage> keychain;
    // Nothing when the suite could not be opened: AppState stops the application.
    std::shared_ptr<basekit::SafetyStorage> groupDefaults;
    std::shared_ptr<LaunchAgentService> launchAgent;
    RemoveItem removeItem;

    // The keychain's shared storage, the application group's suite, the install manifest and agent
    // service the download middleware shares (one lock orders their calls), and
    // the installer's checked removal (only inside the Motion Templates folder).
    static AppServices production();
};

}  // namespace tessaloom
