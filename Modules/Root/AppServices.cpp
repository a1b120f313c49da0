/*
 * Assembles the services the running application uses, mixing process-wide shared objects with a
 * storage made here for the group's defaults.
 */
#include "Modules/Root/AppServices.h"

#include "BaseKit/UserDefaultsStorage.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Code/Common/Installation/SystemLaunchAgentService.h"
#include "Platform/Storage/KeychainStorage.h"
#include "Platform/Storage/UserDefaults.h"

namespace tessaloom {

AppServices AppServices::production() {
    AppServices services;
    // The shared keychain lives for the whole process; the pointer only borrows it.
    services.keychain = std::shared_ptr<basekit::SafetyStorage>(std::shared_ptr<void>(), &platform::KeychainStorage::shared());
    // When the suite does not open, groupDefaults stays null and the failure is raised later, by
    // AppState's constructor.
    if (auto suite = platform::UserDefaults::suite(platform::UserDefaults::applicationGroupSuite)) {
        services.groupDefaults = std::make_shared<basekit::UserDefaultsStorage>(std::move(suite));
    }
    services.launchAgent = SystemLaunchAgentService::shared();
    // Wrapped in a lambda so that the call fits RemoveItem's signature; exceptions pass through to
    // the caller.
    services.removeItem = [](const std::filesystem::path& path) { FilesManager::removeItem(path); };
    return services;
}

}  // namespace tessaloom
