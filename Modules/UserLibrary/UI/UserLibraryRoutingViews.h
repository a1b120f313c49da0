#pragma once

#include <memory>

#include <QWidget>

#include "Modules/UserLibrary/UserLibraryRouting.h"

namespace tessaloom {

// The views of the library's routes, built on the application's store (appStore()): the sign-in
// screens' AuthContainer opened on the route's screen, whose close action closes the sheet it is
// shown in; a plugin's page.
struct UserLibraryRoutingViews {
    using Route = UserLibraryRouting::Route;
    using Destination = std::unique_ptr<QWidget>;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
