#pragma once

#include <memory>

#include <QWidget>

#include "Modules/ForgotPassword/ForgotPasswordRouting.h"

namespace tessaloom {

// The view of the password-reset screen's one route: an empty text (the way back to sign-in goes
// through the auth switcher's action).
struct ForgotPasswordRoutingViews {
    using Route = ForgotPasswordRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
