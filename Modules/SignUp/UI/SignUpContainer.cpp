/*
 * Connects the sign-up screen to the store in both directions. Each call of map turns the state
 * into props holding live bindings to the form, a ready-made sign-up action and the two callbacks
 * given at construction. On load, the container registers the alert that leads back to sign-in and
 * then clears the form in the store, so both callbacks must already be in place by then.
 */
#include "Modules/SignUp/UI/SignUpContainer.h"

#include <string>
#include <utility>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/SignUp/SignUpFlow.h"
#include "Modules/SignUp/SignUpForm.h"
#include "Platform/Localizer.h"
#include "Unaflow/alerts/Alert.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

// Both callbacks are kept as members because map copies them into each set of props, and the alert
// set up on load needs the switch to sign-in as well.
SignUpContainer::SignUpContainer(std::shared_ptr<Store> store, std::function<void()> signInAction, std::function<void()> dismiss,
                                 QWidget* parent)
    : Container(std::move(store), parent), signInAction_(std::move(signInAction)), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("signUpContainer"));
}

// map reads signUpForm for the fields and the alert, and signUpFlow for the spinner, so both have
// to stay listed here.
unaflow::Scope<AppState> SignUpContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::userForm, &AppState::signUpForm, &AppState::signUpFlow);
}

SignUpContainer::Props SignUpContainer::map(const AppState& state) const {
    const auto& store = this->store();
    // Props compare equal by their last two values alone, which are read from the given state; a
    // changed e-mail address does not make them differ. The bindings and actions therefore have to
    // reach the store when used instead of carrying a copied value. SignUp itself is built without
    // any values, so the typed ones must be written through the bindings before it runs.
    return Props{
        .email = store->binding(&AppState::signUpForm, SignUpFormFields::email()),
        .password = store->binding(&AppState::signUpForm, SignUpFormFields::password()),
        .name = store->binding(&AppState::signUpForm, SignUpFormFields::name()),
        .confirm = store->binding(&AppState::signUpForm, SignUpFormFields::confirm()),
        .isLoaderPresented = stateBinding<bool>(store, [](const AppState& now) { return now.signUpFlow.isLoading(); }),
        .signUpAction = store->bind(unaflow::AnyAction(Actions::SignUp{})),
        .signInAction = signInAction_,
        .dismissAction = dismiss_,
        .alertStatus = accountAlertBinding(store, &AppState::signUpForm, SignUpFlow::id()),
        .router = unaflow::Router<SignUpRoutingViews>(),
        .main = store->runtime().main,
        .isLoaderPresentedValue = state.signUpFlow.isLoading(),
        .alertStatusValue = state.signUpForm.alert,
    };
}

void SignUpContainer::onContainerDidLoad(Store& store) {
    // The builder runs inside a reducer, maybe after this screen closed: it holds the screen weakly.
    unaflow::AlertBuilder::registerAlert(AuthForm::AlertId::successSignUp, [signIn = whileAlive(this, signInAction_)] {
        // The texts are looked up when the builder runs, not when it is registered.
        return unaflow::AlertBuilder::AlertStyle::customDismiss(
            platform::Localizer::localized("signUp_alert_title_activate"),
            platform::Localizer::localized("signUp_alert_text_activate"),
            unaflow::Alert::Button::standard(platform::Localizer::localized("common_ok"), signIn));
    });
    // All five fields travel in one dispatched group.
    store.dispatch(unaflow::AnyAction(unaflow::ActionGroup{
        unaflow::Actions::UpdateFormField(SignUpFormFields::email(), std::string()),
        unaflow::Actions::UpdateFormField(SignUpFormFields::name(), std::string()),
        unaflow::Actions::UpdateFormField(SignUpFormFields::password(), std::string()),
        unaflow::Actions::UpdateFormField(SignUpFormFields::confirm(), std::string()),
        unaflow::Actions::UpdateFormField(SignUpFormFields::isChecked(), false)}));
}

}  // namespace tessaloom
