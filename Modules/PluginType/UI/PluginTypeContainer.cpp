/*
 * Turns the state into props for one plugin type and turns the page's requests into dispatched
 * actions. The closures made in map hold the store weakly, and those that call back into the
 * container also hold it through a QPointer, so such a call does nothing once either is gone.
 * Loading dispatches the opening group; sort changes and requests for more pages follow from the
 * page's callbacks.
 */
#include "Modules/PluginType/UI/PluginTypeContainer.h"

#include <QPointer>

#include "Code/Common/Catalog/UI/CatalogStoreLookups.h"
#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Modules/PluginType/PluginTypeForm.h"
#include "Modules/PluginType/PluginTypeMiddleware.h"
#include "Unaflow/actions/LoadPage.h"

namespace tessaloom {

PluginTypeContainer::PluginTypeContainer(std::shared_ptr<Store> store, PluginType pluginType, QWidget* parent)
    : Container(std::move(store), parent), pluginType_(pluginType) {
    setObjectName(QStringLiteral("pluginTypeContainer"));
}

// Lists the parts of the state that map draws on. A part that map starts to read belongs here too,
// or its changes would not bring new props.
unaflow::Scope<AppState> PluginTypeContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::pluginTypeForm, &AppState::allPlugins, &AppState::allCategories,
                                        &AppState::pluginTypePluginsFlow, &AppState::pluginTypeCategoriesFlow);
}

PluginTypeContainer::Props PluginTypeContainer::map(const AppState& state) const {
    // A strong pointer in the closures could keep the store alive through props that it holds
    // itself.
    const std::weak_ptr<Store> weak = store();
    const auto& form = state.pluginTypeForm;
    Props props;
    props.pluginType = pluginType_;
    // Reading asks the live store, with newest as the answer once it is gone; writing dispatches
    // through changeSort and never touches the state directly.
    props.sortBy = unaflow::Binding<PluginSortedType>(
        [weak] {
            const auto alive = weak.lock();
            return alive ? alive->state()->pluginTypeForm.sortBy : PluginSortedType::newest;
        },
        [self = QPointer<const PluginTypeContainer>(this), weak](const PluginSortedType& order) {
            if (const auto alive = weak.lock(); alive && self) self->changeSort(order, *alive);
        });
    props.plugins = form.paginatorPlugins.elements();
    props.categories = form.paginatorCategories.elements();
    props.pluginById = catalogPluginLookup(weak);
    props.categoryById = catalogCategoryLookup(weak);
    // Needs both a running request and an empty list: page 1 with 0 items gives true, page 2 with
    // 25 items gives false. Page 1 requested again over remembered items also gives false, so
    // their cards stay visible.
    props.isFirstLoadingPlugins = state.pluginTypePluginsFlow.loadingPage().has_value() && form.paginatorPlugins.items().empty();
    props.isFirstLoadingCategories =
        state.pluginTypeCategoriesFlow.loadingPage().has_value() && form.paginatorCategories.items().empty();
    props.loadMoreActionPlugins = [self = QPointer<const PluginTypeContainer>(this), weak] {
        if (const auto alive = weak.lock(); alive && self) self->loadNewPageIfNeededPlugins(*alive);
    };
    props.loadMoreActionCategories = [self = QPointer<const PluginTypeContainer>(this), weak] {
        if (const auto alive = weak.lock(); alive && self) self->loadNewPageIfNeededCategories(*alive);
    };
    props.alertStatus = store()->binding(&AppState::pluginTypeForm, PluginTypeFormFields::alert());
    props.router = unaflow::Router<PluginTypeRoutingViews>(PluginTypeRoutingViews{store()});
    props.main = store()->runtime().main;
    props.makePluginsGrid = catalogListsPluginsGridMaker(weak);

    // Props' equality cannot compare closures, so the values behind the bindings and look-ups are
    // copied here for it. A stored plugin that changes under the same identifier thus still makes
    // the props differ.
    props.sortByValue = form.sortBy;
    props.alertStatusValue = form.alert;
    props.shownPlugins = storedCatalogPlugins(state, props.plugins);
    props.shownCategories = storedCatalogCategories(state, props.categories);
    return props;
}

void PluginTypeContainer::onContainerDidLoad(Store& store) {
    // The group is built from the state as it stands before the form reset inside it runs.
    store.dispatch(unaflow::AnyAction(PluginTypeMiddleware::openingActions(*store.state(), pluginType_)));
}

void PluginTypeContainer::changeSort(PluginSortedType order, Store& store) const {
    store.dispatch(unaflow::AnyAction(PluginTypeMiddleware::sortChangeActions(order)));
}

void PluginTypeContainer::loadNewPageIfNeededPlugins(Store& store) const {
    const auto state = store.state();
    // The form and the flow come from one snapshot, so they agree with each other. An empty answer
    // dispatches nothing.
    if (const auto page = state->pluginTypeForm.nextPluginsPage(state->pluginTypePluginsFlow)) {
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, PluginTypePluginsFlow::id())));
    }
}

void PluginTypeContainer::loadNewPageIfNeededCategories(Store& store) const {
    const auto state = store.state();
    if (const auto page = state->pluginTypeForm.nextCategoriesPage(state->pluginTypeCategoriesFlow)) {
        // The flow's id is what marks this request as the categories' and not the plugins'.
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, PluginTypeCategoriesFlow::id())));
    }
}

}  // namespace tessaloom
