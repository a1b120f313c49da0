#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/CustomViews/Row/PluginActions.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/Models/Plugin.h"
#include "Code/Common/UI/CustomPickerBase.h"
#include "Code/Common/UI/StackNavigationView.h"
#include "Modules/Auth/AuthRouting.h"
#include "Modules/UserLibrary/UI/UserLibraryRoutingViews.h"
#include "Modules/UserLibrary/UserLibraryRouting.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;
class QVBoxLayout;

namespace unaflow {
class AlertPresenter;
}

namespace tessaloom {

// The library screen: the title, then, signed in, the sort bar over the user's templates as cards on a
// grid (or the empty library's invitation to the catalog), and, signed out, the invitation to sign in
// or sign up, each opening the account screens in a sheet. A card's click pushes the plugin's page on
// the screen's own stack (not in the workflow extension); its buttons install, delete and open Final
// Cut Pro through the props. While the first page loads the library takes no clicks. It knows only
// its props; the library's alert is shown over it.
class UserLibraryComponent final : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;
    using Route = UserLibraryRouting::Route;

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
    ~UserLibraryComponent() override;

    void setProps(const Props& props);
    const std::optional<Props>& props() const { return props_; }

    // What a card of `id` reports: printed, then acted on as UserLibraryRowAction decides.
    void rowAction(const Plugin::Id& id, const PluginActions& action);

    // The page pushed on the library's stack; none shows the library itself.
    const std::optional<Route>& presentRoute() const { return presentRoute_; }
    // The account screen's sheet and the route it shows, while open.
    QDialog* authSheet() const { return authSheet_; }
    const std::optional<AuthRouting::Route::Id>& isAuthPresented() const { return isAuthPresented_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }
    // The signed-in part (the sort bar and the content under it), its grid and its picker; none while
    // signed out, or (the grid) while the library is empty.
    QWidget* libraryContent() const { return libraryContent_; }
    AdaptiveGrid* grid() const { return grid_; }
    CustomPickerBase* sortPicker() const { return picker_; }
    // The title's point size now.
    int titleFontSize() const;

private:
    QWidget* buildRoot();
    void rebuildBody();
    QWidget* buildLibrary();
    QWidget* buildSignedOut();
    QWidget* buildEmptyLibrary();
    void rebuildLibraryList();
    void refreshLibrary(bool itemsChanged);
    void bindRow(QWidget* cell, int index);
    void presentAuth(AuthRouting::Route::Id id);

    std::optional<Props> props_;
    std::optional<Route> presentRoute_;
    std::optional<AuthRouting::Route::Id> isAuthPresented_;

    StackNavigationView<UserLibraryRoutingViews>* navigation_ = nullptr;
    QPointer<QVBoxLayout> column_;
    QPointer<QLabel> title_;
    QPointer<QWidget> body_;
    QPointer<QWidget> libraryContent_;
    QPointer<QVBoxLayout> libraryList_;
    QPointer<QWidget> listView_;
    QPointer<AdaptiveGrid> grid_;
    QPointer<CustomPickerBase> picker_;
    QPointer<QDialog> authSheet_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
};

}  // namespace tessaloom
