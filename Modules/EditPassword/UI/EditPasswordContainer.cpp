/*
 * Maps the state to the sheet's props and sends the user's input back as actions. Loading
 * registers the success alert under an identifier, and the form's reducer later raises it by that
 * same identifier, so the two must stay in step. The callbacks here that dispatch hold the store
 * weakly, and do nothing once it is gone.
 */
#include "Modules/EditPassword/UI/EditPasswordContainer.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/EditPassword/EditPasswordFlow.h"
#include "Modules/EditPassword/EditPasswordForm.h"
#include "Platform/Localizer.h"
#include "UnaflowCore/store/ActionGroup.h"

namespace tessaloom {

EditPasswordContainer::EditPasswordContainer(std::shared_ptr<Store> store, std::function<void()> dismiss, QWidget* parent)
    : Container(std::move(store), parent), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("editPasswordContainer"));
}

unaflow::Scope<AppState> EditPasswordContainer::scope() const {
    // `map` reads the alert from the form and the spinner from the flow, so both belong in the
    // scope; changes to a part left out would not be followed.
    return unaflow::Scope<AppState>::of(&AppState::editPasswordForm, &AppState::editPasswordFlow);
}

EditPasswordContainer::Props EditPasswordContainer::map(const AppState& state) const {
    const auto& store = this->store();
    const std::weak_ptr<Store> weak = store;
    // Props compare equal by the loader flag and `alertStatusValue` alone. Both therefore have to
    // be filled from the state here, while a change in a callback does not count as a difference.
    return Props{
        .updatePasswordAction =
            [weak](const std::string& current, const std::string& newPassword, const std::string& confirmation) {
                if (const auto alive = weak.lock()) {
                    alive->dispatch(unaflow::AnyAction(unaflow::ActionGroup{Actions::UpdateUserPassword{current, newPassword, confirmation}}));
                }
            },
        .dismissAction = dismiss_,
        .alertStatus = accountAlertBinding(store, &AppState::editPasswordForm, EditPasswordFlow::id()),
        .isLoaderPresented = state.editPasswordFlow.isUpdating(),
        .main = store->runtime().main,
        .alertStatusValue = state.editPasswordForm.alert,
    };
}

void EditPasswordContainer::onContainerDidLoad(Store& store) {
    // The sign-out holds the store weakly and not this sheet: it must happen even when the success
    // alert shows in a later sheet, after this one was closed.
    const std::weak_ptr<Store> weak = store.shared_from_this();
    unaflow::AlertBuilder::registerAlert(EditPasswordForm::AlertId::successEditPassword, [close = whileAlive(this, dismiss_), weak] {
        using platform::Localizer;
        // The texts are looked up when this builder runs, not when it is registered.
        return unaflow::AlertBuilder::AlertStyle::customDismiss(
            Localizer::localized("common_success"), Localizer::localized("editPassword_successAlertText"),
            unaflow::Alert::Button::standard(Localizer::localized("common_ok"), [close, weak] {
                // The sheet closes before the sign-out is dispatched, which in turn resets the
                // form behind it.
                close();
                if (const auto alive = weak.lock()) alive->dispatch(unaflow::AnyAction(Actions::Logout{}));
            }));
    });
}

}  // namespace tessaloom
