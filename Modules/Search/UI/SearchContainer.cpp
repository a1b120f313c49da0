/*
 * Translates the application state into props for the search results, and requests for more cards
 * into LoadPage actions. map resolves the identifiers to entities for the given state, while its
 * load-more closures hold weak references and go back to the store when they run. They end in the
 * two load methods, which dispatch nothing if the form names no next page.
 */
#include "Modules/Search/UI/SearchContainer.h"

#include <QPointer>

#include "Code/Common/Catalog/UI/CatalogStoreLookups.h"
#include "Modules/Search/SearchForm.h"
#include "Unaflow/actions/LoadPage.h"

namespace tessaloom {

SearchContainer::SearchContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {
    setObjectName(QStringLiteral("searchContainer"));
}

// Matches the state that map reads. A part newly read there belongs here too, or a change to it
// alone would not update the screen.
unaflow::Scope<AppState> SearchContainer::scope() const {
    // The flows too: a first page starting or ending shows or hides the placeholders.
    return unaflow::Scope<AppState>::of(&AppState::searchForm, &AppState::allCategories, &AppState::allPlugins,
                                        &AppState::searchPluginsFlow, &AppState::searchCategoriesFlow);
}

SearchContainer::Props SearchContainer::map(const AppState& state) const {
    // Weak, so that a callback kept in old props does not keep the store alive.
    const std::weak_ptr<Store> weak = store();
    const auto& form = state.searchForm;
    Props props;
    props.plugins = form.paginatorPlugins.elements();
    props.categories = form.paginatorCategories.elements();
    props.pluginById = catalogPluginLookup(weak);
    props.categoryById = catalogCategoryLookup(weak);
    // Both conditions are needed: page 1 with no items gives true, but page 2 with 25 items gives
    // false, so cards already shown are not replaced by placeholders.
    props.isFirstLoadingPlugins = state.searchPluginsFlow.loadingPage().has_value() && form.paginatorPlugins.items().empty();
    props.isFirstLoadingCategories = state.searchCategoriesFlow.loadingPage().has_value() && form.paginatorCategories.items().empty();
    // The store and this container can go away separately, so both are checked. The QPointer
    // becomes null when the container is destroyed, and the lock holds the store for the length of
    // the call.
    props.loadMoreActionPlugins = [self = QPointer<const SearchContainer>(this), weak] {
        if (const auto alive = weak.lock(); alive && self) self->loadNewPageIfNeededPlugins(*alive);
    };
    props.loadMoreActionCategories = [self = QPointer<const SearchContainer>(this), weak] {
        if (const auto alive = weak.lock(); alive && self) self->loadNewPageIfNeededCategories(*alive);
    };
    props.alertStatus = store()->binding(&AppState::searchForm, SearchFormFields::alert());
    props.router = unaflow::Router<SearchRoutingViews>(SearchRoutingViews{store()});
    props.main = store()->runtime().main;
    props.makePluginsGrid = catalogListsPluginsGridMaker(weak);

    // Props compares these values in place of its bindings and functions. Without shownPlugins, a
    // plugin whose stored data changed under the same identifier would compare as equal.
    props.alertStatusValue = form.alert;
    props.shownPlugins = storedCatalogPlugins(state, props.plugins);
    props.shownCategories = storedCatalogCategories(state, props.categories);
    return props;
}

void SearchContainer::loadNewPageIfNeededPlugins(Store& store) const {
    // Read at the time of the call, so a page that began loading after the props were made is
    // taken into account.
    const auto state = store.state();
    if (const auto page = state->searchForm.nextPluginsPage(state->searchPluginsFlow)) {
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, SearchPluginsFlow::id())));
    }
}

void SearchContainer::loadNewPageIfNeededCategories(Store& store) const {
    const auto state = store.state();
    if (const auto page = state->searchForm.nextCategoriesPage(state->searchCategoriesFlow)) {
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, SearchCategoriesFlow::id())));
    }
}

}  // namespace tessaloom
