#pragma once

#include <functional>
#include <memory>

#include "Modules/ForgotPassword/UI/ForgotPasswordComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to ForgotPasswordComponent. The auth switcher that shows it gives the way back to
// sign-in and the dismissal of its presentation. Every load registers the success alert again (its
// OK button leads back to sign-in from this screen, and does nothing once this screen is gone), then
// empties the form's address; the alert and the flow stay.
class ForgotPasswordContainer final : public unaflow::Container<AppState, ForgotPasswordComponent> {
public:
    ForgotPasswordContainer(std::shared_ptr<Store> store, std::function<void()> signInAction, std::function<void()> dismiss,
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
