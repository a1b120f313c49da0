#pragma once

#include <memory>

#include <QWidget>

#include "Modules/EditTitles/EditTitlesRouting.h"
#include "Modules/Root/AppState.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace tessaloom {

// The edit-titles screen's panels: every route gives a new container of its panel, which reads what
// it needs from the store itself. The store is the application's unless one is given (the screen
// hands down its own, so a screen built over another store shows panels of that store). It is held
// weakly: the props that carry this routing live in the store's subscriptions.
struct EditTitlesRoutingViews {
    using Route = EditTitlesRouting::Route;
    using Destination = std::unique_ptr<QWidget>;
    using Store = unaflow::EnvironmentStore<AppState>;

    std::weak_ptr<Store> store;

    Destination view(const Route& route) const;
};

}  // namespace tessaloom
