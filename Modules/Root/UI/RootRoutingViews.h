#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Root/RootRouting.h"

namespace tessaloom {

// The screen of each root route, for the widget layer: the routing the root window's Router uses.
// Each call builds a new screen; a search builds one per query (its identity is "search-" and the
// query). Containers take the application's store (appStore()). Screens not built yet are labelled
// stand-ins, and the side bar a stand-in that lists the side-bar entries.
struct RootRoutingViews {
    using Route = RootRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
