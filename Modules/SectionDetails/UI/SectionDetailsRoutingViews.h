#pragma once

#include <memory>

#include <QWidget>

#include "Modules/SectionDetails/SectionDetailsRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

struct AppState;

// The pages the section page pushes over `store`: a plugin's page or a category's page.
struct SectionDetailsRoutingViews {
    using Route = SectionDetailsRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    // Weak: the routing sits in props the store may hold on to while a delivery is queued.
    std::weak_ptr<unaflow::EnvironmentStore<AppState>> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
