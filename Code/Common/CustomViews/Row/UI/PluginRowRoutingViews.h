#pragma once

#include <memory>

#include "Code/Common/CustomViews/Row/PluginRowRouting.h"
#include "UnaflowCore/store/EnvironmentStore.h"

class QWidget;

namespace tessaloom {

struct AppState;

// The screens of the cards' routes, made for the sheet that shows them.
struct PluginRowRoutingViews {
    // `signIn`: the auth switcher opened on its sign-in screen.
    static QWidget* view(PluginRowRouting::Route route, const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store,
                         QWidget* parent);
};

}  // namespace tessaloom
