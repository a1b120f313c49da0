/*
 * Connects the root window to the store: one method names the forms it depends on, one turns a
 * state into props, and the load hook refreshes the user. The props carry live bindings beside
 * plain copies of the same values, because the equality of RootComponent::Props looks only at the
 * copies and the sign-in flag.
 */
#include "Modules/Root/UI/RootContainer.h"

#include <string>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/RootForm.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

RootContainer::RootContainer(std::shared_ptr<Store> store, QWidget* parent, std::shared_ptr<LaunchAgentService> launchAgent)
    : Container(std::move(store), parent) {
    component()->setLaunchAgent(std::move(launchAgent));
    setObjectName(QStringLiteral("rootContainer"));
}

unaflow::Scope<AppState> RootContainer::scope() const {
    // map() reads from these two forms alone; a prop drawn from another form needs that form named
    // here too.
    return unaflow::Scope<AppState>::of(&AppState::rootForm, &AppState::userForm);
}

RootContainer::Props RootContainer::map(const AppState& state) const {
    auto& store = *this->store();
    return Props{
        .router = unaflow::Router<RootRoutingViews>(),
        .selectedMenuItem = store.binding(&AppState::rootForm, RootFormFields::selectedMenuItem()),
        .isUserLoggedIn = state.userForm.isSignedIn(),
        .isCaptionsPresented = store.binding(&AppState::rootForm, RootFormFields::isCaptionsPresented()),
        .alertStatus = store.binding(&AppState::rootForm, RootFormFields::alert()),
        .main = store.runtime().main,
        .selectedMenuItemValue = state.rootForm.selectedMenuItem,
        .isCaptionsPresentedValue = state.rootForm.isCaptionsPresented,
        .alertStatusValue = state.rootForm.alert,
    };
}

void RootContainer::onContainerDidLoad(Store& store) {
    store.dispatch(Actions::SyncUserFromKeychain{});
    // Read only after the sync is dispatched: a state taken before it could still hold the user
    // from before the keychain copy.
    const auto state = store.state();
    if (state->userForm.isSignedIn()) {
        store.dispatch(unaflow::ActionGroup{Actions::LoadUserInfo{}});
    }
}

}  // namespace tessaloom
