/*
 * Turns the store's state into the catalog's props and the catalog's requests into dispatched
 * actions. map copies the values needed for drawing and comparing, and adds closures that go back
 * to the store when called. Loading starts with page 1 in onContainerDidLoad and continues through
 * loadNewPageIfNeeded, which the component reaches by loadMoreAction.
 */
#include "Modules/MainCatalog/UI/MainCatalogContainer.h"

#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/MainCatalog/MainCatalogFlow.h"
#include "Modules/MainCatalog/MainCatalogForm.h"
#include "Modules/Root/MenuItem.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/RootRouting.h"
#include "Unaflow/actions/LoadPage.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

namespace {

// Returns a copy, or nothing when the id has no stored section.
std::optional<Section> storedCatalogSection(const AppState& state, const Section::Id& id) {
    const auto& sections = state.allSections.byId.get();
    const auto found = sections.find(id);
    if (found == sections.end()) return std::nullopt;
    return found->second;
}

RootRouting::Route sideBarRouteOf(PluginType type) {
    switch (type) {
        case PluginType::title: return RootRouting::Route::titles();
        case PluginType::effect: return RootRouting::Route::effects();
        case PluginType::transition: return RootRouting::Route::transactions();
    }
    // Reached only by a value outside the three enumerators.
    return RootRouting::Route::titles();
}

}  // namespace

MainCatalogContainer::MainCatalogContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {
    setObjectName(QStringLiteral("mainCatalogContainer"));
}

// These are the three parts of the state that map reads; keep the two in step.
unaflow::Scope<AppState> MainCatalogContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::mainCatalogForm, &AppState::allSections, &AppState::mainCatalogFlow);
}

MainCatalogContainer::Props MainCatalogContainer::map(const AppState& state) const {
    const std::shared_ptr<Store> store = this->store();
    // The closures below hold the store weakly, so props kept somewhere do not prolong its life.
    // Once it is gone, lookups give nothing and actions do nothing.
    const std::weak_ptr<Store> weak = store;
    const auto& form = state.mainCatalogForm;

    Props props;
    props.sections = form.paginator.elements();
    props.sectionById = [weak](const Section::Id& id) -> std::optional<Section> {
        const auto alive = weak.lock();
        return alive ? storedCatalogSection(*alive->state(), id) : std::nullopt;
    };
    // True only while a page loads and no items are held: loading page 2 with page 1 present keeps
    // the real rows instead of the placeholders.
    props.isFirstLoading = !state.mainCatalogFlow.isNone() && form.paginator.items().empty();
    props.loadMoreAction = [weak] {
        if (const auto alive = weak.lock()) loadNewPageIfNeeded(*alive);
    };
    props.alertStatus = store->binding(&AppState::mainCatalogForm, MainCatalogFormFields::alert());
    props.updateSideBarSegment = [weak](PluginType type) {
        if (const auto alive = weak.lock()) updateSideBarSegment(type, *alive);
    };
    // The getter reads the store's current state, not the state this map call was given.
    props.presentRoute = unaflow::Binding<std::optional<MainCatalogRouting::Route>>(
        [weak]() -> std::optional<MainCatalogRouting::Route> {
            const auto alive = weak.lock();
            return alive ? alive->state()->mainCatalogForm.presentRoute : std::nullopt;
        },
        [weak](const std::optional<MainCatalogRouting::Route>& route) {
            if (const auto alive = weak.lock()) alive->dispatch(unaflow::AnyAction(Actions::UpdateMainCatalogRouting{route}));
        });
    props.router = unaflow::Router<MainCatalogRoutingViews>(MainCatalogRoutingViews{store});
    props.makeSection = [weak](const Section& section, SectionView::Actions actions, const QFont& titleFont) -> QWidget* {
        return new SectionView(weak.lock(), section, std::move(actions), titleFont);
    };
    props.main = store->runtime().main;

    // Props are compared by value and closures cannot be, so the sections are copied here. A
    // section edited under the same id then makes the props differ. Ids without a stored section
    // are skipped, so this list can be shorter than props.sections.
    for (const auto& id : props.sections) {
        if (auto section = storedCatalogSection(state, id)) props.sectionValues.push_back(std::move(*section));
    }
    props.alert = form.alert;
    props.presentRouteValue = form.presentRoute;
    return props;
}

void MainCatalogContainer::onContainerDidLoad(Store& store) {
    store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(1, MainCatalogFlow::id())));
}

void MainCatalogContainer::loadNewPageIfNeeded(Store& store) {
    const auto state = store.state();
    // nextPage sees both the form and the flow, and an empty answer means nothing is dispatched.
    if (const auto page = state->mainCatalogForm.nextPage(state->mainCatalogFlow)) {
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, MainCatalogFlow::id())));
    }
}

void MainCatalogContainer::updateSideBarSegment(PluginType type, Store& store) {
    // The menu item is identified by its route, so the type is translated to a side bar route
    // first.
    store.dispatch(unaflow::AnyAction(unaflow::Actions::UpdateFormField(
        RootFormFields::selectedMenuItem(), std::optional<MenuItem::Id>(MenuItem::Id{sideBarRouteOf(type)}))));
}

}  // namespace tessaloom
