/*
 * Maps the user form's sign-in state to the window's props and, on load, dispatches one action
 * group, empty or not.
 */
#include "Loomcut/RootContainer.h"

#include "Code/Common/Actions/AccountActions.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom::loomcut {

RootContainer::RootContainer(std::shared_ptr<Store> store, std::shared_ptr<LaunchAgentService> launchAgent, QWidget* parent)
    : Container(std::move(store), parent) {
    // RootComponent builds the captions tool once, on its first props, with the agent it holds at
    // that moment; one set later would not reach the tool.
    component()->setLaunchAgent(std::move(launchAgent));
    setObjectName(QStringLiteral("loomcutRootContainer"));
}

unaflow::Scope<AppState> RootContainer::scope() const { return unaflow::Scope<AppState>::of(&AppState::userForm); }

RootContainer::Props RootContainer::map(const AppState& state) const {
    // The router is new on each call, but Props equality compares isUserLoggedIn alone.
    return Props{.router = unaflow::Router<RootRoutingViews>(), .isUserLoggedIn = state.userForm.isSignedIn()};
}

void RootContainer::onContainerDidLoad(Store& store) {
    unaflow::ActionGroup load;
    if (store.state()->userForm.isSignedIn()) load = unaflow::ActionGroup{Actions::LoadUserInfo{}};
    store.dispatch(std::move(load));
}

}  // namespace tessaloom::loomcut
