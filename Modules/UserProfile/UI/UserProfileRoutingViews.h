#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Root/AppState.h"
#include "Modules/UserProfile/UserProfileRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

// The views of the profile screen's routes: each builds the content of a sheet. Tessaloom's views are
// the three edit sheets' containers, on the given store (the application's store when none is
// given); each sheet closes the dialog it is shown in. Loomcut has no edit sheets: its views are
// empty, and the dialog around them closes with Esc.
struct UserProfileRoutingViews {
    using Route = UserProfileRouting::Route;
    using Destination = std::unique_ptr<QWidget>;
    using Store = unaflow::EnvironmentStore<AppState>;

    enum class Variant { tessaloom, loomcut };

    Variant variant = Variant::tessaloom;
    std::weak_ptr<Store> store;

    static UserProfileRoutingViews loomcut() { return UserProfileRoutingViews{Variant::loomcut, {}}; }

    Destination view(const Route& route) const;
};

// Closes the dialog `content` is shown in, if it is shown in one.
void closeEnclosingSheet(QWidget* content);

}  // namespace tessaloom
