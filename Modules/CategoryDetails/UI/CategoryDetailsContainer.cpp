/*
 * Turns the stored state into the props of one category's page and the page's gestures into
 * actions. On load the opening actions for id_ are dispatched; from then on map rebuilds the props
 * from the form, the flow and the stored categories and plugins. The callbacks in the props hold
 * the store weakly and look up its current state when they are called, so props that outlive the
 * store neither keep it alive nor fail. Further pages are asked for through loadMoreAction.
 */
#include "Modules/CategoryDetails/UI/CategoryDetailsContainer.h"

#include "Modules/CategoryDetails/CategoryDetailsFlow.h"
#include "Modules/CategoryDetails/CategoryDetailsForm.h"
#include "Modules/CategoryDetails/CategoryDetailsMiddleware.h"
#include "Unaflow/actions/LoadPage.h"

namespace tessaloom {

namespace {

// Gives a copy, or nullopt for an id with no stored plugin. map and the pluginById callback share
// it, so both treat a missing plugin alike.
std::optional<Plugin> storedCategoryPlugin(const AppState& state, const Plugin::Id& id) {
    const auto& plugins = state.allPlugins.byId();
    const auto found = plugins.find(id);
    if (found == plugins.end()) return std::nullopt;
    return found->second;
}

}  // namespace

CategoryDetailsContainer::CategoryDetailsContainer(std::shared_ptr<Store> store, Category::Id id, QWidget* parent)
    : Container(std::move(store), parent), id_(id) {
    setObjectName(QStringLiteral("categoryDetailsContainer"));
}

// These are the four parts of the state that map reads; a part newly read there has to be named
// here as well.
unaflow::Scope<AppState> CategoryDetailsContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::categoryDetailsForm, &AppState::categoryDetailsFlow, &AppState::allCategories,
                                        &AppState::allPlugins);
}

CategoryDetailsContainer::Props CategoryDetailsContainer::map(const AppState& state) const {
    const std::shared_ptr<Store> store = this->store();
    const std::weak_ptr<Store> weak = store;
    const auto& form = state.categoryDetailsForm;

    Props props;
    const auto& categories = state.allCategories.byId.get();
    if (const auto found = categories.find(id_); found != categories.end()) props.category = found->second;
    // The getter answers newest once the store is gone. The setter writes no field itself: it
    // dispatches the middleware's actions for the chosen order.
    props.sortBy = unaflow::Binding<PluginSortedType>(
        [weak] {
            const auto alive = weak.lock();
            return alive ? alive->state()->categoryDetailsForm.sortedType : PluginSortedType::newest;
        },
        [weak](const PluginSortedType& order) {
            if (const auto alive = weak.lock()) {
                alive->dispatch(unaflow::AnyAction(CategoryDetailsMiddleware::sortChangeActions(order)));
            }
        });
    props.plugins = form.paginator.elements();
    props.pluginById = [weak](const Plugin::Id& id) -> std::optional<Plugin> {
        const auto alive = weak.lock();
        return alive ? storedCategoryPlugin(*alive->state(), id) : std::nullopt;
    };
    // True only while the flow is busy and the paginator has no items: loading page 1 into an
    // empty list gives true, loading page 2 below existing items gives false.
    props.isFirstLoading = !state.categoryDetailsFlow.isNone() && form.paginator.items().empty();
    props.loadMoreAction = [weak] {
        if (const auto alive = weak.lock()) loadNewPageIfNeeded(*alive);
    };
    props.router = unaflow::Router<CategoryDetailsRoutingViews>(CategoryDetailsRoutingViews{store});
    props.makePluginsGrid = catalogPluginsGridMaker(weak);
    props.alertStatus = store->binding(&AppState::categoryDetailsForm, CategoryDetailsFormFields::alert());
    props.main = store->runtime().main;

    props.sortByValue = form.sortedType;
    // Ids without a stored plugin are skipped, so pluginValues can be shorter than plugins and
    // must not be matched to it by index: ids 1, 2, 3 with 2 missing give two values.
    for (const auto& id : props.plugins) {
        if (auto plugin = storedCategoryPlugin(state, id)) props.pluginValues.push_back(std::move(*plugin));
    }
    props.alert = form.alert;
    return props;
}

void CategoryDetailsContainer::onContainerDidLoad(Store& store) {
    store.dispatch(unaflow::AnyAction(CategoryDetailsMiddleware::openingActions(*store.state(), id_)));
}

void CategoryDetailsContainer::loadNewPageIfNeeded(Store& store) {
    // One snapshot supplies both the form and the flow, so the choice of page rests on a matching
    // pair.
    const auto state = store.state();
    if (const auto page = state->categoryDetailsForm.nextPage(state->categoryDetailsFlow)) {
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, CategoryDetailsFlow::id())));
    }
}

}  // namespace tessaloom
