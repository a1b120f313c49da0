#pragma once

#include <functional>
#include <memory>

#include "Modules/EditName/UI/EditNameComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to EditNameComponent. The sheet that shows it gives the dismissal. Saving dispatches
// Actions::UpdateUserName with the typed name. Whenever a mapping finds EditNameForm::isSuccess set, a
// step posted to the event loop clears the flag and closes the sheet: after a success, or at once when
// the sheet opens after a success that arrived while it was closed.
//
// It follows the form, the flow (the button's spinner) and the signed-in user (the starting name).
class EditNameContainer final : public unaflow::Container<AppState, EditNameComponent> {
public:
    EditNameContainer(std::shared_ptr<Store> store, std::function<void()> dismiss, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;

private:
    // The closing step; never inside the mapping, which may run inside this container's own load.
    void scheduleClosing() const;

    std::function<void()> dismiss_;
};

}  // namespace tessaloom
