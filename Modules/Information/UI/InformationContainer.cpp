/*
 * Maps the paging form, the loading flow and the stored links to the screen's props, and
 * dispatches page requests. The form gives the order as identifiers and the link store gives the
 * contents, so map() joins the two. The props mix a snapshot, used to detect changes, with
 * callbacks that read the live store when called.
 */
#include "Modules/Information/UI/InformationContainer.h"

#include <QPointer>

#include "Modules/Information/InformationFlow.h"
#include "Modules/Information/InformationForm.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/paginator/PagedRequests.h"

namespace tessaloom {

namespace {

std::optional<SettingsLink> storedSettingsLink(const AppState& state, const SettingsLink::Id& id) {
    const auto found = state.allSettingsLinks.byId.find(id);
    if (found == state.allSettingsLinks.byId.end()) return std::nullopt;
    return found->second;
}

}  // namespace

InformationContainer::InformationContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {
    setObjectName(QStringLiteral("informationContainer"));
}

// The flow is followed too, since isFirstLoading is worked out from it.
unaflow::Scope<AppState> InformationContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::informationForm, &AppState::informationFlow, &AppState::allSettingsLinks);
}

InformationContainer::Props InformationContainer::map(const AppState& state) const {
    const std::weak_ptr<Store> weak = store();
    const auto& form = state.informationForm;
    Props props;
    props.settingsLinks = form.paginator.elements();
    // Reads the store's state at the time of the call, not the state map() was given, and answers
    // nothing once the store is gone.
    props.settingsLinkById = [weak](const SettingsLink::Id& id) -> std::optional<SettingsLink> {
        const auto alive = weak.lock();
        return alive ? storedSettingsLink(*alive->state(), id) : std::nullopt;
    };
    // Loading page 1 again while identifiers from an earlier visit remain does not count as a
    // first load.
    props.isFirstLoading = state.informationFlow.loadingPage().has_value() && form.paginator.items().empty();
    // The callback may outlive both the container and the store, so each is checked before use.
    props.loadMoreAction = [self = QPointer<const InformationContainer>(this), weak] {
        if (const auto alive = weak.lock(); alive && self) self->loadNewPageIfNeeded(*alive);
    };
    props.alertStatus = store()->binding(&AppState::informationForm, InformationFormFields::alert());
    props.main = store()->runtime().main;
    props.workspace = platform::Workspace::current();
    // Functions cannot be compared, so the links themselves are copied for the change check.
    // Identifiers without a stored link are skipped: three identifiers with one link missing give
    // two shown links, so the two lists must not be matched by index.
    for (const auto& id : props.settingsLinks) {
        if (auto link = storedSettingsLink(state, id)) props.shownLinks.push_back(std::move(*link));
    }
    props.alertStatusValue = form.alert;
    return props;
}

void InformationContainer::onContainerDidLoad(Store& store) {
    store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(1, InformationFlow::id())));
}

void InformationContainer::loadNewPageIfNeeded(Store& store) const {
    // One snapshot serves both arguments below, so the paginator and the flow belong to the same
    // moment.
    const auto state = store.state();
    if (const auto next = unaflow::nextPage(state->informationForm.paginator, state->informationFlow.value)) {
        store.dispatch(unaflow::AnyAction(unaflow::Actions::LoadPage(*next, InformationFlow::id())));
    }
}

}  // namespace tessaloom
