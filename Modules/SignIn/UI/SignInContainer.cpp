/*
 * Connects the sign-in screen to the store. Each mapping makes bindings for the form's texts and
 * alert, and passes on the callbacks given to the constructor. A mapping that finds a signed-in
 * user also schedules the dismissal, so closing needs no action of its own.
 */
#include "Modules/SignIn/UI/SignInContainer.h"

#include <QPointer>
#include <QTimer>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/SignIn/SignInFlow.h"
#include "Modules/SignIn/SignInForm.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {

SignInContainer::SignInContainer(std::shared_ptr<Store> store, std::function<void()> signUpAction,
                                 std::function<void()> forgotAction, std::function<void()> dismiss, QWidget* parent)
    : Container(std::move(store), parent),
      signUpAction_(std::move(signUpAction)),
      forgotAction_(std::move(forgotAction)),
      dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("signInContainer"));
}

unaflow::Scope<AppState> SignInContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::signInForm, &AppState::userForm, &AppState::signInFlow);
}

SignInContainer::Props SignInContainer::map(const AppState& state) const {
    if (state.userForm.isSignedIn()) dismissOnce();
    const auto& store = this->store();
    // The loading state goes in twice: as a binding that reads the store when asked, and as the
    // plain value from this state, which the props' comparison uses. The same holds for the alert.
    return Props{
        .email = store->binding(&AppState::signInForm, SignInFormFields::email()),
        .password = store->binding(&AppState::signInForm, SignInFormFields::password()),
        .isLoaderPresented = stateBinding<bool>(store, [](const AppState& now) { return now.signInFlow.isLoading(); }),
        .signInAction = store->bind(unaflow::AnyAction(Actions::SignIn{})),
        .signUpAction = signUpAction_,
        .forgotAction = forgotAction_,
        .dismissAction = dismiss_,
        .alertStatus = accountAlertBinding(store, &AppState::signInForm, SignInFlow::id()),
        .router = unaflow::Router<SignInRoutingViews>(),
        .main = store->runtime().main,
        .isLoaderPresentedValue = state.signInFlow.isLoading(),
        .alertStatusValue = state.signInForm.alert,
    };
}

// The form lives in the store and can outlast a screen, whose own texts start empty; clearing it
// brings the two in line.
void SignInContainer::onContainerDidLoad(Store& store) {
    store.dispatch(unaflow::AnyAction(unaflow::ActionGroup{
        unaflow::Actions::UpdateFormField(SignInFormFields::password(), std::string()),
        unaflow::Actions::UpdateFormField(SignInFormFields::email(), std::string())}));
}

// The flag is set before the timer starts, so three mappings within one loop turn queue a single
// dismissal. It is never reset, so one container dismisses at most once.
void SignInContainer::dismissOnce() const {
    if (dismissing_ || !dismiss_) return;
    dismissing_ = true;
    // The container is the timer's context, so the call is dropped if the container is destroyed
    // first.
    QTimer::singleShot(0, const_cast<SignInContainer*>(this), [self = QPointer<const SignInContainer>(this)] {
        if (self && self->dismiss_) self->dismiss_();
    });
}

}  // namespace tessaloom
