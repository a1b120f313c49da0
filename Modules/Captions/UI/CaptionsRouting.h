#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Captions/CaptionsRoute.h"

namespace tessaloom {

// The view of each captions route; every call builds a new one.
struct CaptionsRouting {
    using Route = CaptionsRoute;
    using Destination = std::unique_ptr<QWidget>;
    Destination view(const Route& route) const;
};

}  // namespace tessaloom
