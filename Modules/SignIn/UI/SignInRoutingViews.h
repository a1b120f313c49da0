#pragma once

#include <memory>

#include <QWidget>

#include "Modules/SignIn/SignInRouting.h"

namespace tessaloom {

// The views of the sign-in screen's routes: an empty text for each (the switches go through the
// auth switcher's actions).
struct SignInRoutingViews {
    using Route = SignInRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
