#include "Code/Common/CustomViews/Row/UI/PluginRowRoutingViews.h"

#include "Modules/Root/AppState.h"
#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

QWidget* PluginRowRoutingViews::view(PluginRowRouting::Route route,
                                     const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store, QWidget* parent) {
    (void)store;
    switch (route) {
    case PluginRowRouting::Route::signIn:
        // STAND-IN until the auth switcher's container lands: the sheet then shows
        // AuthContainer(store, AuthRouting::Route::Id::signIn).
        return new StandInScreen(QStringLiteral("Sign in"), QStringLiteral("Sign in to install plugins."), parent);
    }
    return nullptr;
}

}  // namespace tessaloom
