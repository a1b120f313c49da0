/*
 * Connects the section page to the store. Opening dispatches the opening actions for id_, and map
 * turns the state into props whose closures go back to the store for current values or to
 * dispatch. Reaching the grid's end leads through loadMoreAction to loadNewPageIfNeeded, whose
 * LoadPage carries the flow's id. The closures hold the store weakly, so props kept by a widget do
 * not keep it alive.
 */
#include "Modules/SectionDetails/UI/SectionDetailsContainer.h"

#include "Modules/SectionDetails/SectionDetailsFlow.h"
#include "Modules/SectionDetails/SectionDetailsForm.h"
#include "Modules/SectionDetails/SectionDetailsMiddleware.h"
#include "Unaflow/actions/LoadPage.h"

namespace tessaloom {

namespace {

// Returns a copy of the stored item, or nothing when the id is not in the store.
std::optional<SectionItem> storedSectionItem(const AppState& state, const SectionItem::Id& id) {
    const auto& items = state.allSectionItems.byId;
    const auto found = items.find(id);
    if (found == items.end()) return std::nullopt;
    return found->second;
}

}  // namespace

SectionDetailsContainer::SectionDetailsContainer(std::shared_ptr<Store> store, Section::Id id, QWidget* parent)
    : Container(std::move(store), parent), id_(id) {
    setObjectName(QStringLiteral("sectionDetailsContainer"));
}

// These are the four parts of the state that map reads; a further one read there belongs here too,
// or its changes would not be followed.
unaflow::Scope<AppState> SectionDetailsContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::sectionDetailsForm, &AppState::allSections, &AppState::allSectionItems,
                                        &AppState::sectionDetailsFlow);
}

SectionDetailsContainer::Props SectionDetailsContainer::map(const AppState& state) const {
    const std::shared_ptr<Store> store = this->store();
    const std::weak_ptr<Store> weak = store;
    const auto& form = state.sectionDetailsForm;

    Props props;
    const auto& sections = state.allSections.byId.get();
    if (const auto found = sections.find(id_); found != sections.end()) props.section = found->second;
    // The getter reads the order at call time and falls back to newest once the store is gone. The
    // setter writes nothing itself: it dispatches the group that also asks for page 1.
    props.sortBy = unaflow::Binding<PluginSortedType>(
        [weak] {
            const auto alive = weak.lock();
            return alive ? alive->state()->sectionDetailsForm.sortedType : PluginSortedType::newest;
        },
        [weak](const PluginSortedType& order) {
            if (const auto alive = weak.lock()) {
                alive->dispatch(unaflow::AnyAction(SectionDetailsMiddleware::sortChangeActions(order)));
            }
        });
    props.items = form.paginator.elements();
    props.sectionItemById = [weak](const SectionItem::Id& id) -> std::optional<SectionItem> {
        const auto alive = weak.lock();
        return alive ? storedSectionItem(*alive->state(), id) : std::nullopt;
    };
    // Loading page 2 with 25 items already shown gives false, so the page stays usable; only a
    // load with an empty list gives true.
    props.isFirstLoading = !state.sectionDetailsFlow.isNone() && form.paginator.items().empty();
    props.loadMoreAction = [weak] {
        if (const auto alive = weak.lock()) loadNewPageIfNeeded(*alive);
    };
    props.router = unaflow::Router<SectionDetailsRoutingViews>(SectionDetailsRoutingViews{store});
    props.makePluginsGrid = catalogPluginsGridMaker(weak);
    props.alertStatus = store->binding(&AppState::sectionDetailsForm, SectionDetailsFormFields::alert());
    props.main = store->runtime().main;

    // Closures can't be compared, so Props equality uses these values instead. With ids A and B
    // but only A stored, itemValues holds one item; when B is stored the ids stay equal, yet
    // itemValues differs and the change is seen.
    props.sortByValue = form.sortedType;
    for (const auto& id : props.items) {
        if (auto item = storedSectionItem(state, id)) props.itemValues.push_back(std::move(*item));
    }
    props.alert = form.alert;
    return props;
}

void SectionDetailsContainer::onContainerDidLoad(Store& store) {
    store.dispatch(unaflow::AnyAction(SectionDetailsMiddleware::openingActions(*store.state(), id_)));
}

// Form and flow come from one state reading, so the page number and the loading check agree.
// Without a next page nothing is dispatched.
void SectionDetailsContainer::loadNewPageIfNeeded(Store& store) {
    const auto state = store.state();
    if (const auto page = state->sectionDetailsForm.nextPage(state->sectionDetailsFlow)) {
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*page, SectionDetailsFlow::id())));
    }
}

}  // namespace tessaloom
