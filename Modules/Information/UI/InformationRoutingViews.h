#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Information/InformationRouting.h"

namespace tessaloom {

// The views of the information screen's routes, built on the application's store (appStore()): the
// licences.
struct InformationRoutingViews {
    using Route = InformationRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
