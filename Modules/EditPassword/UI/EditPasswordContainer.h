#pragma once

#include <functional>
#include <memory>

#include "Modules/EditPassword/UI/EditPasswordComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to EditPasswordComponent. The sheet that shows it gives the dismissal. When it loads
// it registers the success alert ("common_success", "editPassword_successAlertText", one "common_ok"
// button that closes this sheet while it is open and then signs the user out); saving dispatches a
// group holding Actions::UpdateUserPassword with the three texts.
//
// It follows the form and the flow (the button's spinner).
class EditPasswordContainer final : public unaflow::Container<AppState, EditPasswordComponent> {
public:
    EditPasswordContainer(std::shared_ptr<Store> store, std::function<void()> dismiss, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    std::function<void()> dismiss_;
};

}  // namespace tessaloom
