#pragma once

#include <functional>
#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/SignIn/UI/SignInComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to SignInComponent. The auth switcher that shows it gives the switches to sign-up
// and to the password reset, and the dismissal of its presentation. When it loads it empties the
// form's password, then its e-mail address (the alert stays). It closes the presentation as soon as
// the stored user has a token: after a successful sign-in, or at once when opened while signed in.
//
// It follows the form, the signed-in user and the sign-in flow (the flow for the button's spinner,
// which must follow a second submit of unchanged texts too).
class SignInContainer final : public unaflow::Container<AppState, SignInComponent> {
public:
    SignInContainer(std::shared_ptr<Store> store, std::function<void()> signUpAction, std::function<void()> forgotAction,
                    std::function<void()> dismiss, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    // The presentation closes one main-loop turn after the mapping that saw the user, once: the
    // mapping may run inside this container's own load, which must not delete it under its feet.
    void dismissOnce() const;

    std::function<void()> signUpAction_;
    std::function<void()> forgotAction_;
    std::function<void()> dismiss_;
    mutable bool dismissing_ = false;
};

}  // namespace tessaloom
