#pragma once

#include <memory>

#include <QWidget>

#include "Modules/EditTitles/EditTitlesRouting.h"

namespace tessaloom {

// STAND-IN until the edit-titles screen is built: every route gives a labelled placeholder. The
// screen's own routing replaces this in place, keeping its name; until then the titles preview can be
// given a router whose replacement views stand for the cue list.
struct EditTitlesRoutingViews {
    using Route = EditTitlesRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
