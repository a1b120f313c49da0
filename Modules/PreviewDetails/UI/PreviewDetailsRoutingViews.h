#pragma once

#include <memory>

#include <QWidget>

#include "Modules/PreviewDetails/PreviewDetailsRouting.h"

namespace tessaloom {

// The views of the preview page's routes: the localised "Some" for its one route, which nothing opens.
struct PreviewDetailsRoutingViews {
    using Route = PreviewDetailsRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
