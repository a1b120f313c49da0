/*
 * Connects the name sheet to the store and closes the sheet after a success. Saving dispatches the
 * request, the flow drives the loader, and once the form reports isSuccess, map schedules the
 * closing, which clears the flag and calls dismiss_.
 */
#include "Modules/EditName/UI/EditNameContainer.h"

#include <QPointer>
#include <QTimer>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/EditName/EditNameFlow.h"
#include "Modules/EditName/EditNameForm.h"

namespace tessaloom {

EditNameContainer::EditNameContainer(std::shared_ptr<Store> store, std::function<void()> dismiss, QWidget* parent)
    : Container(std::move(store), parent), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("editNameContainer"));
}

unaflow::Scope<AppState> EditNameContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::editNameForm, &AppState::editNameFlow, &AppState::userForm);
}

EditNameContainer::Props EditNameContainer::map(const AppState& state) const {
    // map is still computing props at this point, so the store write and the dismissal are put off
    // to a later turn of the event loop.
    if (state.editNameForm.isSuccess) scheduleClosing();
    const auto& store = this->store();
    const std::weak_ptr<Store> weak = store;
    return Props{
        .name = state.userForm.user().firstName,
        .updateNameAction =
            [weak](const std::string& name) {
                if (const auto alive = weak.lock()) alive->dispatch(unaflow::AnyAction(Actions::UpdateUserName{name}));
            },
        .alertStatus = accountAlertBinding(store, &AppState::editNameForm, EditNameFlow::id()),
        .isLoaderPresented = state.editNameFlow.isUpdating(),
        .dismissAction = dismiss_,
        .main = store->runtime().main,
        .alertStatusValue = state.editNameForm.alert,
    };
}

void EditNameContainer::scheduleClosing() const {
    // The container is also the timer's context object, so Qt drops the callback if the container
    // is destroyed first. singleShot takes a non-const context, hence the cast in this const
    // method.
    QTimer::singleShot(0, const_cast<EditNameContainer*>(this), [self = QPointer<const EditNameContainer>(this)] {
        if (!self) return;
        // The flag is cleared before the dismissal, which may take the sheet down. If it stayed
        // set, the next sheet opened would find it in its first map and close at once.
        self->store()->binding(&AppState::editNameForm, EditNameFormFields::isSuccess()).set(false);
        if (self->dismiss_) self->dismiss_();
    });
}

}  // namespace tessaloom
