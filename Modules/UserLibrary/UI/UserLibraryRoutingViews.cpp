#include "Modules/UserLibrary/UI/UserLibraryRoutingViews.h"

#include <QDialog>
#include <QPointer>

#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"

namespace tessaloom {

UserLibraryRoutingViews::Destination UserLibraryRoutingViews::view(const Route& route) const {
    if (route.kind == Route::Case::pluginDetails) {
        return std::make_unique<PluginDetailsContainer>(appStore(), route.plugin);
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
