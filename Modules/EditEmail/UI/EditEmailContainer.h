#pragma once

#include <functional>
#include <memory>

#include "Modules/EditEmail/UI/EditEmailComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to EditEmailComponent. The sheet that shows it gives the dismissal. When it loads
// it registers the success alert ("common_success", "editEmail_successAlertText", one "common_ok"
// button that closes this sheet while it is open); saving dispatches Actions::UpdateUserEmail with
// the address and the password.
//
// It follows the form, the flow (the button's spinner) and the signed-in user (the starting address).
class EditEmailContainer final : public unaflow::Container<AppState, EditEmailComponent> {
public:
    EditEmailContainer(std::shared_ptr<Store> store, std::function<void()> dismiss, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
    void onContainerDidLoad(Store& store) override;

private:
    std::function<void()> dismiss_;
};

}  // namespace tessaloom
