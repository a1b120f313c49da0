#pragma once

#include <memory>

#include <QWidget>

#include "Modules/CategoryDetails/CategoryDetailsRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// The page the category page pushes: a plugin's page over `store`.
struct CategoryDetailsRoutingViews {
    using Route = CategoryDetailsRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    // Weak: the routing sits in props the store may hold on to while a delivery is queued.
    std::weak_ptr<unaflow::EnvironmentStore<AppState>> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
