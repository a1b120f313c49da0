/*
 * Runs the one-field sheet for the first name. The typed text lives in name_, apart from the
 * props, so a later delivery of props does not overwrite it. The save button and Return both end
 * in save, which checks the text and passes it to the action from the props.
 */
#include "Modules/EditName/UI/EditNameComponent.h"

#include <QLabel>

#include "AccessibilityIds/EditName.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::EditName;

EditNameComponent::EditNameComponent() : AccountSheet("editName_title") {
    AccessibilityIds::setAccessiblityScreen(*titleLabel(), AccessibilityIds::Screens::editName);
    AccessibilityIds::setAccessiblityId(*closeButton(), EditName::buttonForDismiss);
    AccessibilityIds::setAccessiblityId(*saveButton(), EditName::buttonForSaveChanges);
    // The field is added before the refresh, which reaches this class's fieldProps only because it
    // is called from this constructor and not from the base one.
    AccessibilityIds::setAccessiblityId(*addField(), EditName::nameTextField);
    refreshFields();
}

void EditNameComponent::setProps(const Props& props) {
    // This must run before props_ is assigned, since an unset props_ is what marks the first call.
    if (!props_) name_ = props.name;  // the field starts with the stored name; later changes leave the typing alone
    props_ = props;
    setFrameProps(props.dismissAction, props.alertStatus, props.main, props.isLoaderPresented);
    refreshFields();
}

std::optional<EditNameComponent::Field> EditNameComponent::focusedField() const {
    if (!focusedFieldIndex()) return std::nullopt;
    // There is a single field, so its index needs no translation.
    return Field::name;
}

AuthTextField::Props EditNameComponent::fieldProps(int index) {
    AuthTextField::Props props = baseFieldProps(index);
    props.title = platform::Localizer::localized("editName_yourName");
    props.placeholder = props.title;
    props.text = localText(name_);
    props.error = validating().firstNameError();
    return props;
}

void EditNameComponent::returnPressed(int) { save(); }

void EditNameComponent::save() {
    // validate stands first so that it runs even when there is no action to call. An empty name
    // fails it, and the action is skipped.
    if (validate({Validating::ValidationType::firstName(name_)}) && props_ && props_->updateNameAction) {
        props_->updateNameAction(name_);
    }
    focus(std::nullopt);
}

}  // namespace tessaloom
