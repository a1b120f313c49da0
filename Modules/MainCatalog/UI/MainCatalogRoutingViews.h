#pragma once

#include <memory>

#include <QWidget>

#include "Code/Common/Models/MainCatalogRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// The screens the main catalog pushes, each a new container over `store`: a plugin's page, a
// category's page and a section's page.
struct MainCatalogRoutingViews {
    using Route = MainCatalogRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    // Weak: the routing sits in props the store may hold on to while a delivery is queued.
    std::weak_ptr<unaflow::EnvironmentStore<AppState>> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
