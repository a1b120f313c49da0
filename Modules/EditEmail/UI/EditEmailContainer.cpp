/*
 * Connects the e-mail sheet to the store. Saving dispatches the request, which sets the flow and
 * with it the loader; the success then makes the form name an alert id, and the alert registered
 * here under that id offers the button that closes the sheet. map derives the props from the
 * state, while dismiss_ comes from whoever opened the sheet.
 */
#include "Modules/EditEmail/UI/EditEmailContainer.h"

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/AccountKit/UI/AccountBindings.h"
#include "Modules/EditEmail/EditEmailFlow.h"
#include "Modules/EditEmail/EditEmailForm.h"
#include "Platform/Localizer.h"

namespace tessaloom {

EditEmailContainer::EditEmailContainer(std::shared_ptr<Store> store, std::function<void()> dismiss, QWidget* parent)
    : Container(std::move(store), parent), dismiss_(std::move(dismiss)) {
    setObjectName(QStringLiteral("editEmailContainer"));
}

unaflow::Scope<AppState> EditEmailContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::editEmailForm, &AppState::editEmailFlow, &AppState::userForm);
}

EditEmailContainer::Props EditEmailContainer::map(const AppState& state) const {
    const auto& store = this->store();
    const std::weak_ptr<Store> weak = store;
    // With no current account the address starts empty. The component takes its starting text from
    // the first props alone, so an account arriving later does not fill the field.
    const auto account = state.userForm.user().currentAccount();
    // Designated initializers must follow the order in which Props declares its members.
    // alertStatusValue repeats the form's alert as a plain value because the comparison of Props
    // looks at it and not at the binding.
    return Props{
        .email = account ? account->email : std::string(),
        .updateEmailAction =
            [weak](const std::string& email, const std::string& password) {
                if (const auto alive = weak.lock()) alive->dispatch(unaflow::AnyAction(Actions::UpdateUserEmail{email, password}));
            },
        .dismissAction = dismiss_,
        .alertStatus = accountAlertBinding(store, &AppState::editEmailForm, EditEmailFlow::id()),
        .isLoaderPresented = state.editEmailFlow.isUpdating(),
        .main = store->runtime().main,
        .alertStatusValue = state.editEmailForm.alert,
    };
}

void EditEmailContainer::onContainerDidLoad(Store&) {
    // The form stores only the id, so the alert has to be registered before a success can show it.
    // The texts are looked up inside the callback, when the alert is built rather than when it is
    // registered.
    unaflow::AlertBuilder::registerAlert(EditEmailForm::AlertId::successEditEmail, [close = whileAlive(this, dismiss_)] {
        using platform::Localizer;
        return unaflow::AlertBuilder::AlertStyle::customDismiss(Localizer::localized("common_success"),
                                                                Localizer::localized("editEmail_successAlertText"),
                                                                unaflow::Alert::Button::standard(Localizer::localized("common_ok"), close));
    });
}

}  // namespace tessaloom
