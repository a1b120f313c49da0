#include "Modules/HeaderBar/UI/HeaderBarRoutingViews.h"

#include <QPointer>

#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/UserProfile/UI/UserProfileRoutingViews.h"

namespace tessaloom {

HeaderBarRoutingViews::Destination HeaderBarRoutingViews::view(const Route& route) const {
    const auto live = store.lock() ? store.lock() : appStore();
    if (!live) return std::make_unique<QWidget>();
    // The switcher's dismissal needs the switcher, which exists only once it was made with it.
    auto self = std::make_shared<QPointer<QWidget>>();
    auto made = std::make_unique<AuthContainer>(live, route.auth, [self] { closeEnclosingSheet(*self); });
    *self = made.get();
    return made;
}

}  // namespace tessaloom
