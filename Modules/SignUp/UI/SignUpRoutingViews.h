#pragma once

#include <memory>

#include <QWidget>

#include "Modules/SignUp/SignUpRouting.h"

namespace tessaloom {

// The view of the sign-up screen's one route: an empty text (the switch to sign-in goes through the
// auth switcher's action).
struct SignUpRoutingViews {
    using Route = SignUpRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
