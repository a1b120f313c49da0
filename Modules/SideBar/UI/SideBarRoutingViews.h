#pragma once

#include <memory>

#include <QWidget>

#include "Modules/SideBar/SideBarRouting.h"

namespace tessaloom {

// The side bar's routing view: its one route opens nothing, so the view is empty.
struct SideBarRoutingViews {
    using Route = SideBarRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route&) const { return std::make_unique<QWidget>(); }
};

}  // namespace tessaloom
