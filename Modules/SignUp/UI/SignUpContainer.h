#pragma once

#include <functional>
#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/SignUp/UI/SignUpComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to SignUpComponent. The auth switcher that shows it gives the switch to sign-in and
// the dismissal of its presentation. Every load registers the activation alert again (its OK button
// runs this screen's switch to sign-in, and does nothing once this screen is gone), then empties the
// form's e-mail address, name, password and repetition and unchecks it; the alert and the flow stay.
//
// It follows the form and the signed-in user, and the sign-up flow for the button's spinner.
class SignUpContainer final : public unaflow::Container<AppState, SignUpComponent> {
public:
    SignUpContainer(std::shared_ptr<Store> store, std::function<void()> signInAction, std::function<void()> dismiss,
                    QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    std::function<void()> signInAction_;
    std::function<void()> dismiss_;
};

}  // namespace tessaloom
