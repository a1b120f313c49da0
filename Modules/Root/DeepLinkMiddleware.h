#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Code/Common/Models/Plugin.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Opens the plugin page a link names. On Actions::HandleDeepLink it reads the plugin's identifier
// (pluginIdFromDeepLink); with none it prints "Catch Unowned Action " and the link and stops.
// Otherwise it closes whatever page the main catalog presents and loads the plugin with the signed-in
// user's token (empty when signed out) under `loadPluginDetails`: a link arriving while one still
// loads is dropped. Results and failures are addressed to the root flow.
class DeepLinkMiddleware final : public unaflow::BaseMiddleware<AppState>,
                                 public unaflow::ReducibleMiddleware<AppState>,
                                 public unaflow::EnvironmentMiddleware<AppState> {
public:
    enum class Cancelation { loadPluginDetails };

    // Where the diagnostic line goes; standard output unless a test replaces it.
    using Print = std::function<void(const std::string&)>;

    DeepLinkMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue);

    static std::optional<Plugin::Id> pluginId(std::string_view url);
    static void setPrintForTesting(Print print);

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    std::vector<std::type_index> actionTypes() const override;
};

}  // namespace tessaloom

