#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/Models/Plugin.h"
#include "Modules/UserLibrary/UI/UserLibraryRoutingViews.h"
#include "Modules/UserLibrary/UserLibraryRouting.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// STAND-IN: the library screen's view is not built yet. Its props are final; its body is a labelled
// stand-in screen until the view with the library rows and the banner replaces this header (and its
// .cpp) in place.
class UserLibraryComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

    // Everything the screen shows and every decision it reports. The closures read the store when
    // called; the value snapshots below them decide whether new props differ from the last ones.
    struct Props {
        bool isLoggedIn = false;
        unaflow::Binding<PluginSortedType> sortBy = unaflow::Binding<PluginSortedType>::constant(PluginSortedType::newest);
        // The loaded plugins' identifiers in display order, every page so far.
        std::vector<Plugin::Id> items;
        // The stored plugin; none for an identifier AllPlugins lacks.
        std::function<std::optional<Plugin>(const Plugin::Id&)> pluginById;
        // Installs the plugin, or uninstalls it when it is installed.
        std::function<void(const Plugin::Id&)> installPlugin;
        std::function<bool(const Plugin::Id&)> isInstalled;
        // The running download's fraction 0…1; none while none runs.
        std::function<std::optional<double>(const Plugin::Id&)> installingProgress;
        // The install button's count of failed downloads (it stops waiting when it grows).
        std::function<int(const Plugin::Id&)> downloadFailures;
        // A page is loading while nothing of the library has been loaded yet.
        bool isFirstLoading = false;
        std::function<void()> loadMoreAction;
        std::function<void()> goToMainCatalog;
        ScreenType screenType = ScreenType::app;
        // Asks to confirm, then deletes the plugin from the account.
        std::function<void(const Plugin::Id&)> deletePlugin;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        unaflow::Router<UserLibraryRoutingViews> router;
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;

        // What the bindings and closures answered when the props were made.
        PluginSortedType sortByValue = PluginSortedType::newest;
        AlertStatus alertStatusValue;
        std::vector<Plugin> shownPlugins;       // the stored plugin of each item found in AllPlugins
        std::vector<PluginRowState> rowStates;  // installed, progress and failures of each item

        friend bool operator==(const Props& a, const Props& b) {
            return a.isLoggedIn == b.isLoggedIn && a.items == b.items && a.isFirstLoading == b.isFirstLoading &&
                   a.screenType == b.screenType && a.sortByValue == b.sortByValue &&
                   a.alertStatusValue == b.alertStatusValue && a.shownPlugins == b.shownPlugins &&
                   a.rowStates == b.rowStates;
        }
    };

    UserLibraryComponent();

    void setProps(const Props& props);
    const std::optional<Props>& props() const { return props_; }

private:
    std::optional<Props> props_;
};

}  // namespace tessaloom
