/*
 * Turns the app state into the library screen's props and the screen's decisions into store
 * actions. The props carry two things: closures that read the store or act on it at call time, and
 * plain snapshots that let two sets of props be compared. User commands come back through the
 * closures into the container's methods, which check the current state and dispatch. Page loads,
 * alerts and uninstalls carry UserLibraryFlow's identifier, by which the library's flow and form
 * recognise their own actions.
 */
#include "Modules/UserLibrary/UI/UserLibraryContainer.h"

#include <QPointer>

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/Row/UninstallPlugin.h"
#include "Modules/Root/MenuItem.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/RootRouting.h"
#include "Modules/UserLibrary/UserLibraryFlow.h"
#include "Modules/UserLibrary/UserLibraryForm.h"
#include "Platform/Localizer.h"
#include "Platform/Workspace.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/alerts/Alert.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

namespace {

// Returns a copy, so the result stays valid after the state it was looked up in has been replaced.
std::optional<Plugin> storedLibraryPlugin(const AppState& state, const Plugin::Id& id) {
    const auto& plugins = state.allPlugins.byId();
    const auto found = plugins.find(id);
    if (found == plugins.end()) return std::nullopt;
    return found->second;
}

}  // namespace

// The stream is kept as a bare pointer, so it must outlive the container.
UserLibraryContainer::UserLibraryContainer(std::shared_ptr<Store> store, ScreenType type, QWidget* parent, std::ostream& out)
    : Container(std::move(store), parent), type_(type), out_(&out) {
    setObjectName(QStringLiteral("userLibraryContainer"));
}

// These are the parts whose changes bring new props. When map starts to read another part of the
// state, add it here too, or the screen keeps showing old values.
unaflow::Scope<AppState> UserLibraryContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::userForm, &AppState::userLibraryForm, &AppState::userLibraryFlow,
                                        &AppState::allPlugins, &AppState::downloadForm);
}

UserLibraryContainer::Props UserLibraryContainer::map(const AppState& state) const {
    // The closures hold the store weakly, so props kept by the screen don't keep the store alive.
    // Each one locks it per call and falls back to a neutral answer, or does nothing, once it is
    // gone.
    const std::weak_ptr<Store> weak = store();
    const auto& form = state.userLibraryForm;
    Props props;
    props.isLoggedIn = state.userForm.isSignedIn();
    props.items = form.paginator.elements();
    // Both conditions are needed: loading(1) over an empty list gives true, while loading(2) with
    // 25 plugins listed gives false, so paging leaves the screen usable.
    props.isFirstLoading = state.userLibraryFlow.loadingPage().has_value() && form.paginator.items().empty();
    props.screenType = type_;
    // Reading goes straight to the form, but writing goes through changeSort, so picking an order
    // also reloads the list. A plain field binding would change the order and leave the old list.
    props.sortBy = unaflow::Binding<PluginSortedType>(
        [weak] {
            const auto alive = weak.lock();
            return alive ? alive->state()->userLibraryForm.sortBy : PluginSortedType::newest;
        },
        [self = QPointer<const UserLibraryContainer>(this), weak](const PluginSortedType& order) {
            if (const auto alive = weak.lock(); alive && self) self->changeSort(order, *alive);
        });
    props.pluginById = [weak](const Plugin::Id& id) -> std::optional<Plugin> {
        const auto alive = weak.lock();
        return alive ? storedLibraryPlugin(*alive->state(), id) : std::nullopt;
    };
    // Commands need the container as well as the store. The QPointer turns null when the container
    // is destroyed, so a late click does nothing.
    props.installPlugin = [self = QPointer<const UserLibraryContainer>(this), weak](const Plugin::Id& id) {
        if (const auto alive = weak.lock(); alive && self) self->toggleInstall(id, *alive);
    };
    props.isInstalled = [weak](const Plugin::Id& id) {
        const auto alive = weak.lock();
        return alive && isPluginInstalled(*alive->state(), id);
    };
    props.installingProgress = [weak](const Plugin::Id& id) -> std::optional<double> {
        const auto alive = weak.lock();
        return alive ? PluginRowState::read(*alive->state(), id).installProgress : std::nullopt;
    };
    props.downloadFailures = [weak](const Plugin::Id& id) {
        const auto alive = weak.lock();
        return alive ? alive->state()->downloadForm.failureCount(id) : 0;
    };
    props.loadMoreAction = [self = QPointer<const UserLibraryContainer>(this), weak] {
        if (const auto alive = weak.lock(); alive && self) self->loadNewPageIfNeeded(*alive);
    };
    props.goToMainCatalog = [self = QPointer<const UserLibraryContainer>(this), weak] {
        if (const auto alive = weak.lock(); alive && self) self->goToMainCatalog(*alive);
    };
    props.deletePlugin = [self = QPointer<const UserLibraryContainer>(this), weak](const Plugin::Id& id) {
        if (const auto alive = weak.lock(); alive && self) self->deletePlugin(id, *alive);
    };
    props.alertStatus = store()->binding(&AppState::userLibraryForm, UserLibraryFormFields::alert());
    props.main = store()->runtime().main;

    // Closures can't be compared, so whatever they answer that the screen shows needs a snapshot
    // here. Without one, a change would leave the new props equal to the old.
    props.sortByValue = form.sortBy;
    props.alertStatusValue = form.alert;
    // rowStates gets an entry for each item, shownPlugins only for those found. With three items
    // and the second not stored, they hold three and two entries, so an index into items fits
    // rowStates but not shownPlugins.
    for (const auto& id : props.items) {
        if (auto plugin = storedLibraryPlugin(state, id)) props.shownPlugins.push_back(std::move(*plugin));
        props.rowStates.push_back(PluginRowState::read(state, id));
    }
    return props;
}

void UserLibraryContainer::onContainerDidLoad(Store& store) {
    // Signed out there is no library to ask for. A later sign-in needs no request from here,
    // because UserLibraryFlow moves to loading page 1 by itself.
    if (!store.state()->userForm.isSignedIn()) return;
    store.dispatch(unaflow::AnyAction(unaflow::ActionGroup{unaflow::Actions::LoadPage(1, UserLibraryFlow::id())}));
}

// The order comes before the page request in the group, so page 1 is asked for with the new order
// already in the form. Unlike loadNewPageIfNeeded, this doesn't wait for the flow to be idle.
void UserLibraryContainer::changeSort(PluginSortedType order, Store& store) const {
    store.dispatch(unaflow::AnyAction(unaflow::ActionGroup{unaflow::Actions::UpdateFormField(UserLibraryFormFields::sortBy(), order),
                                                           unaflow::Actions::LoadPage(1, UserLibraryFlow::id())}));
}

void UserLibraryContainer::loadNewPageIfNeeded(Store& store) const {
    const auto state = store.state();
    const auto& paginator = state->userLibraryForm.paginator;
    // With page 2 loaded and more to come, an idle flow leads to a request for page 3. That
    // request makes the flow busy, so repeated calls during scrolling are dropped until the page
    // or an error arrives.
    if (paginator.page().isLastPage() || !state->userLibraryFlow.isNone()) return;
    store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(paginator.page().pageNumber() + 1, UserLibraryFlow::id())));
}

void UserLibraryContainer::toggleInstall(const Plugin::Id& id, Store& store) const {
    const auto state = store.state();
    // The choice rests on the state at the time of the click, not on what the row last displayed.
    if (isPluginInstalled(*state, id)) {
        uninstallPlugin(id, store, AnalyticsOrigin::userLibrary, UserLibraryFlow::id(), *out_);
        return;
    }
    const auto plugin = storedLibraryPlugin(*state, id);
    if (!plugin) return;  // only listed plugins reach here, and AllPlugins holds every one of them
    store.dispatch(unaflow::AnyAction(unaflow::ActionGroup{
        Actions::DownloadPlugin{*plugin}, Actions::ApluginInstall{plugin->id, plugin->name, AnalyticsOrigin::userLibrary}}));
}

void UserLibraryContainer::deletePlugin(const Plugin::Id& id, Store& store) const {
    using platform::Localizer;
    // The alert, with this closure inside, ends up in the library form, which the store itself
    // holds. A strong pointer here would make the store keep itself alive.
    const std::weak_ptr<Store> weak = this->store();
    auto confirmed = [weak, id] {
        const auto alive = weak.lock();
        if (!alive) return;
        // The name is looked up on confirmation and serves only the analytics. If the plugin is no
        // longer stored, the name is empty and the deletion still goes out.
        const auto plugin = storedLibraryPlugin(*alive->state(), id);
        alive->dispatch(unaflow::AnyAction(unaflow::ActionGroup{
            Actions::AdeletePluginFromLibrary{id, plugin ? plugin->name : std::string()}, Actions::DeletePlugin{id}}));
    };
    const auto style = unaflow::AlertBuilder::AlertStyle::custom(
        Localizer::localized("userLibrary_deletePluginTitle"), Localizer::localized("userLibrary_deletePluginDescription"),
        unaflow::Alert::Button::destructive(Localizer::localized("common_delete"), std::move(confirmed)),
        unaflow::Alert::Button::cancel(Localizer::localized("common_cancel")));
    store.dispatch(unaflow::AnyAction(
        unaflow::Actions::UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus(style), UserLibraryFlow::id())));
}

void UserLibraryContainer::goToMainCatalog(Store& store) const {
    if (type_ == ScreenType::workflowExtension) {
        platform::Workspace::current()->openApplicationSchemeURL(applicationSchemeURL);
        return;
    }
    store.dispatch(unaflow::AnyAction(unaflow::Actions::UpdateFormField(
        RootFormFields::selectedMenuItem(), std::optional<MenuItem::Id>(MenuItem::Id{RootRouting::Route::mainCatalog()}))));
}

}  // namespace tessaloom
