#pragma once

#include <string>

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the sign-up screen submits and the alert it shows. The screen writes e-mail, password and
// confirmation through field updates right before Actions::SignUp; `name` and `isChecked` are cleared
// with the form but no screen writes them and the request never carries them.
struct SignUpForm {
    std::string email;
    std::string password;
    std::string name;
    std::string confirm;
    bool isChecked = false;
    unaflow::AlertBuilder::AlertStatus alert;

    static SignUpForm initial() { return {}; }

    // Actions::UserSignedUp empties e-mail, password and name and raises the alert registered under
    // AuthForm::AlertId::successSignUp (the user stays signed out); an error or alert status for
    // SignUpFlow sets the alert; Actions::ResetForm<SignUpForm> gives a fresh form.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SignUpForm&, const SignUpForm&) = default;
};

// The paths the screen writes through field updates. Both passwords print as <redacted>.
namespace SignUpFormFields {
inline auto email() { return UNAFLOW_FIELD(SignUpForm, email); }
inline auto password() { return UNAFLOW_FIELD(SignUpForm, password).secret(); }
inline auto name() { return UNAFLOW_FIELD(SignUpForm, name); }
inline auto confirm() { return UNAFLOW_FIELD(SignUpForm, confirm).secret(); }
inline auto isChecked() { return UNAFLOW_FIELD(SignUpForm, isChecked); }
inline auto alert() { return UNAFLOW_FIELD(SignUpForm, alert); }
}  // namespace SignUpFormFields

}  // namespace tessaloom
