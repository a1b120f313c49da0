/*
 * Maps the application state to the profile screen's props and turns its callbacks into store
 * actions. Handlers come ready bound to the store, so the component itself needs no knowledge of
 * actions.
 */
#include "Modules/UserProfile/UI/UserProfileContainer.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/UserProfile/UserProfileFlow.h"
#include "Modules/UserProfile/UserProfileForm.h"

namespace tessaloom {

UserProfileContainer::UserProfileContainer(std::shared_ptr<Store> store, UserProfileRoutingViews::Variant variant, QWidget* parent)
    : Container(std::move(store), parent), variant_(variant) {
    setObjectName(QStringLiteral("userProfileContainer"));
}

// map reads the user and the form's alert, so both of their slices have to be listed here; a slice
// newly read there belongs here too.
unaflow::Scope<AppState> UserProfileContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::userForm, &AppState::userProfileForm, &AppState::userProfileFlow);
}

// The alert is passed twice: as a binding to write through, and as a plain value, because Props
// compares the value and not the binding.
UserProfileContainer::Props UserProfileContainer::map(const AppState& state) const {
    const auto& store = this->store();
    return Props{
        .router = unaflow::Router<UserProfileRoutingViews>(UserProfileRoutingViews{variant_, store}),
        .user = state.userForm.user(),
        .deleteAction = store->bind(unaflow::AnyAction(Actions::DeleteUser{})),
        .logoutAction = store->bind(unaflow::AnyAction(Actions::Logout{})),
        .alertStatus = accountAlertBinding(store, &AppState::userProfileForm, UserProfileFlow::id()),
        .main = store->runtime().main,
        .alertStatusValue = state.userProfileForm.alert,
    };
}

void UserProfileContainer::onContainerDidLoad(Store& store) { store.dispatch(unaflow::AnyAction(Actions::LoadUserInfo{})); }

}  // namespace tessaloom
