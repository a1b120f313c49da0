#pragma once

#include <memory>

#include <QWidget>

#include "Modules/PluginDetails/PluginDetailsRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// The screens the plugin page opens, each a new container over `store`: another plugin's page, a
// media section's gallery, one preview, the auth switcher on sign-in (its close action closes the
// sheet that holds it) and the captions tool without a way back.
struct PluginDetailsRoutingViews {
    using Route = PluginDetailsRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
