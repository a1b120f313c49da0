#pragma once

#include "Modules/Auth/AuthRouting.h"

namespace tessaloom {

// The header bar's one route: the authentication sheet, opened on the given screen (the view:
// UI/HeaderBarRoutingViews).
struct HeaderBarRouting {
    struct Route {
        AuthRouting::Route::Id auth;
        friend bool operator==(const Route&, const Route&) = default;
    };
};

}  // namespace tessaloom
