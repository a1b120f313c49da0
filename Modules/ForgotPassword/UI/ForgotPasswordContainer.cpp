/*
 * Feeds the reset screen from the store and carries its input back. map() turns the form and the
 * flow into props; the component writes the address through the email binding and then runs
 * forgotAction, which dispatches Actions::SendForgotPassword. The reply changes the form or the
 * flow, both in scope(), and so leads to new props. onContainerDidLoad() prepares the success
 * alert and an empty address before the user types.
 */
#include "Modules/ForgotPassword/UI/ForgotPasswordContainer.h"

#include <string>
#include <utility>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/ForgotPassword/ForgotPasswordFlow.h"
#include "Modules/ForgotPassword/ForgotPasswordForm.h"
#include "Platform/Localizer.h"
#include "Unaflow/alerts/Alert.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

ForgotPasswordContainer::ForgotPasswordContainer(std::shared_ptr<Store> store, std::function<void()> signInAction,
                                                 std::function<void()> dismiss, QWidget* parent)
    : Container(std::move(store), parent), signInAction_(std::move(signInAction)), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("forgotPasswordContainer"));
}

unaflow::Scope<AppState> ForgotPasswordContainer::scope() const {
    // The form brings the alert and the flow brings the spinner; leaving either out would let the
    // screen miss its changes.
    return unaflow::Scope<AppState>::of(&AppState::forgotPasswordForm, &AppState::forgotPasswordFlow);
}

ForgotPasswordContainer::Props ForgotPasswordContainer::map(const AppState& state) const {
    const auto& store = this->store();
    // The bindings read the store whenever they are asked, while the two values at the end are
    // fixed from the state given here. Props are compared by those values: when a request starts,
    // the old props hold false and the new ones true, so they differ. Comparing the bindings
    // instead would read the same current store on both sides and find no change.
    return Props{
        .email = store->binding(&AppState::forgotPasswordForm, ForgotPasswordFormFields::email()),
        .isLoaderPresented = stateBinding<bool>(store, [](const AppState& now) { return now.forgotPasswordFlow.isLoading(); }),
        .forgotAction = store->bind(unaflow::AnyAction(Actions::SendForgotPassword{})),
        .signInAction = signInAction_,
        .dismissAction = dismiss_,
        .alertStatus = accountAlertBinding(store, &AppState::forgotPasswordForm, ForgotPasswordFlow::id()),
        .router = unaflow::Router<ForgotPasswordRoutingViews>(),
        .main = store->runtime().main,
        .isLoaderPresentedValue = state.forgotPasswordFlow.isLoading(),
        .alertStatusValue = state.forgotPasswordForm.alert,
    };
}

void ForgotPasswordContainer::onContainerDidLoad(Store& store) {
    // The builder runs inside a reducer, maybe after this screen closed: it holds the screen weakly.
    unaflow::AlertBuilder::registerAlert(AuthForm::AlertId::successForgot, [signIn = whileAlive(this, signInAction_)] {
        // The texts are localized when the builder runs, not when it is registered.
        return unaflow::AlertBuilder::AlertStyle::customDismiss(
            platform::Localizer::localized("forgotPassword_successAlertTitle"),
            platform::Localizer::localized("forgotPassword_successAlertMessage"),
            unaflow::Alert::Button::standard(platform::Localizer::localized("common_ok"), signIn));
    });
    // Only the address is written; Actions::ResetForm would put back the whole form and drop an
    // alert still to be shown.
    store.dispatch(unaflow::AnyAction(unaflow::Actions::UpdateFormField(ForgotPasswordFormFields::email(), std::string())));
}

}  // namespace tessaloom
