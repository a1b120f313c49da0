/*
 * Runs the two-field sheet for a new e-mail address. The typed texts live in email_ and password_
 * rather than in the props, so new props can arrive while the user types. Each refresh asks
 * fieldProps for a field's texts and error, and save checks both texts before handing them to the
 * action from the props.
 */
#include "Modules/EditEmail/UI/EditEmailComponent.h"

#include <QLabel>

#include "AccessibilityIds/EditEmail.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"

namespace tessaloom {

using AccessibilityIds::EditEmail;

// The calls to addField follow the order of Field: the first field is index 0, email, and the
// second is index 1, password. fieldProps, focusedField and save cast between the two, so changing
// one order means changing the other. The refresh is done here because a base constructor could
// not reach this class's fieldProps.
EditEmailComponent::EditEmailComponent() : AccountSheet("editEmail_title") {
    AccessibilityIds::setAccessiblityScreen(*titleLabel(), AccessibilityIds::Screens::editEmail);
    AccessibilityIds::setAccessiblityId(*closeButton(), EditEmail::buttonForDismiss);
    AccessibilityIds::setAccessiblityId(*saveButton(), EditEmail::buttonForSaveChanges);
    AccessibilityIds::setAccessiblityId(*addField(), EditEmail::emailTextField);
    AccessibilityIds::setAccessiblityId(*addField(), EditEmail::passwordTextField);
    refreshFields();
}

void EditEmailComponent::setProps(const Props& props) {
    // An unset props_ marks the first call, so this test has to come before the assignment below.
    if (!props_) email_ = props.email;  // the field starts with the stored address; later changes leave the typing alone
    props_ = props;
    setFrameProps(props.dismissAction, props.alertStatus, props.main, props.isLoaderPresented);
    refreshFields();
}

std::optional<EditEmailComponent::Field> EditEmailComponent::focusedField() const {
    if (!focusedFieldIndex()) return std::nullopt;
    return static_cast<Field>(*focusedFieldIndex());
}

AuthTextField::Props EditEmailComponent::fieldProps(int index) {
    AuthTextField::Props props = baseFieldProps(index);
    if (static_cast<Field>(index) == Field::email) {
        props.title = platform::Localizer::localized("editEmail_yourEmail");
        props.placeholder = platform::Localizer::localized("signUp_email_placeholder");
        props.text = localText(email_);
        props.error = validating().emailError();
    } else {
        props.title = platform::Localizer::localized("signUp_password");
        props.placeholder = platform::Localizer::localized("signUp_password_placeholder");
        props.text = localText(password_);
        // Checked with the not-blank rule, whose message is the first-name one.
        props.error = validating().firstNameError();
        props.contentType = TextContentType::password;
    }
    return props;
}

void EditEmailComponent::save() {
    // Both rules go into one call, and the branches below read the errors it leaves in
    // validating(). The address is asked about first: when both texts are wrong the focus goes to
    // index 0, and with a good address and an empty password it goes to index 1.
    if (validate({Validating::ValidationType::email(email_), Validating::ValidationType::firstName(password_)})) {
        focus(std::nullopt);
        // Calling an empty std::function throws, so the action is tested first; before the first
        // setProps there are no props to take it from.
        if (props_ && props_->updateEmailAction) props_->updateEmailAction(email_, password_);
        return;
    }
    if (validating().emailError()) {
        focus(static_cast<int>(Field::email));
    } else if (validating().firstNameError()) {
        focus(static_cast<int>(Field::password));
    }
}

}  // namespace tessaloom
