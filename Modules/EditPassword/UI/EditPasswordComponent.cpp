/*
 * Runs the three password fields on top of AccountSheet. Field indexes are cast to and from
 * `Field`, and the overrides use them to choose a field's text, its error and what Return does.
 * The typed texts live in this object, not in the store; `save` validates them and only then
 * passes them to the action held in the props.
 */
#include "Modules/EditPassword/UI/EditPasswordComponent.h"

#include <QLabel>

#include "AccessibilityIds/EditPassword.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::EditPassword;

EditPasswordComponent::EditPasswordComponent() : AccountSheet("editPassword_title") {
    AccessibilityIds::setAccessiblityScreen(*titleLabel(), AccessibilityIds::Screens::editPassword);
    AccessibilityIds::setAccessiblityId(*closeButton(), EditPassword::buttonForDismiss);
    AccessibilityIds::setAccessiblityId(*saveButton(), EditPassword::buttonForSaveChanges);
    // The three fields are added in the order of `Field`, whose values serve as indexes: 0 is the
    // current password, 1 the new one, 2 the confirmation. Reordering these calls without the enum
    // would put identifiers on the wrong fields.
    AccessibilityIds::setAccessiblityId(*addField(), EditPassword::currentPasswordTextField);
    AccessibilityIds::setAccessiblityId(*addField(), EditPassword::newPasswordTextField);
    AccessibilityIds::setAccessiblityId(*addField(), EditPassword::confirmPasswordTextField);
    // This runs before any props arrive, which works because `fieldProps` reads the typed texts
    // and the validation errors but not `props_`.
    refreshFields();
}

void EditPasswordComponent::setProps(const Props& props) {
    // The typed texts are not part of the props, so a store update such as the loader appearing
    // does not replace what the user entered.
    props_ = props;
    setFrameProps(props.dismissAction, props.alertStatus, props.main, props.isLoaderPresented);
    refreshFields();
}

std::optional<EditPasswordComponent::Field> EditPasswordComponent::focusedField() const {
    if (!focusedFieldIndex()) return std::nullopt;
    return static_cast<Field>(*focusedFieldIndex());
}

AuthTextField::Props EditPasswordComponent::fieldProps(int index) {
    using platform::Localizer;
    AuthTextField::Props props = baseFieldProps(index);
    props.contentType = TextContentType::password;
    switch (static_cast<Field>(index)) {
        case Field::currentPassword:
            props.title = Localizer::localized("editPassword_oldPassword");
            props.placeholder = props.title;
            props.text = localText(currentPassword_);
            props.error = validating().currentPasswordError();
            break;
        case Field::newPassword:
            props.title = Localizer::localized("editPassword_enterNewPassword");
            props.placeholder = Localizer::localized("editPassword_newPassword");
            props.text = localText(newPassword_);
            props.error = validating().passwordError();
            break;
        case Field::confirmPassword:
            props.title = Localizer::localized("signUp_repeatPassword");
            props.placeholder = Localizer::localized("signUp_repeatPassword_placeholder");
            props.text = localText(confirmPassword_);
            props.error = validating().confirmPasswordError();
            break;
    }
    return props;
}

void EditPasswordComponent::returnPressed(int index) {
    switch (static_cast<Field>(index)) {
        case Field::currentPassword:
            focus(static_cast<int>(Field::newPassword));
            break;
        case Field::newPassword:
            focus(static_cast<int>(Field::confirmPassword));
            break;
        case Field::confirmPassword:
            save();
            break;
    }
}

void EditPasswordComponent::save() {
    using Type = Validating::ValidationType;
    // The branches below read their errors through `validating()`, so this check has to run first.
    // The confirmation is compared with the new password as typed at this moment.
    if (validate({Type::currentPassword(currentPassword_), Type::password(newPassword_),
                  Type::confirmPassword(newPassword_, confirmPassword_)})) {
        focus(std::nullopt);
        // Before the first `setProps`, or with an empty action, a valid save clears the focus and
        // does nothing more.
        if (props_ && props_->updatePasswordAction) props_->updatePasswordAction(currentPassword_, newPassword_, confirmPassword_);
        return;
    }
    // Only the first two fields move the focus.
    if (validating().currentPasswordError()) {
        focus(static_cast<int>(Field::currentPassword));
    } else if (validating().passwordError()) {
        focus(static_cast<int>(Field::newPassword));
    }
}

}  // namespace tessaloom
