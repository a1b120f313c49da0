#include "Modules/UserLibrary/UI/UserLibraryRoutingViews.h"

#include <QDialog>
#include <QPointer>

#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/UI/StandInScreen.h"

namespace tessaloom {

UserLibraryRoutingViews::Destination UserLibraryRoutingViews::view(const Route& route) const {
    if (route.kind == Route::Case::pluginDetails) {
        // STAND-IN until the plugin page's container lands: PluginDetailsContainer for route.plugin, no back action.
        return std::make_unique<StandInScreen>(QStringLiteral("Plugin"), QStringLiteral("The plugin's page appears here."));
    }
    // The sheet is the container's window, known only once the container is shown in one.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto container = std::make_unique<AuthContainer>(appStore(), route.auth, [shown] {
        if (!*shown) return;
        if (auto* sheet = qobject_cast<QDialog*>((*shown)->window())) sheet->reject();
    });
    *shown = container.get();
    return container;
}

}  // namespace tessaloom
