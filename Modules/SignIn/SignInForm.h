#pragma once

#include <string>

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// What the sign-in screen submits and the alert it shows. The screen writes the e-mail address and
// the password through field updates right before Actions::SignIn (the UI-testing login does the
// same); a signed-in user empties both, and the alert follows only errors and alert updates for
// SignInFlow. The password never reaches a log: a field named "password" prints as <redacted>.
struct SignInForm {
    std::string email;
    std::string password;
    unaflow::AlertBuilder::AlertStatus alert;

    static SignInForm initial() { return {}; }

    // Actions::SetUserSignedIn empties the texts and keeps the alert; an error or alert status for
    // SignInFlow sets the alert; Actions::ResetForm<SignInForm> gives a fresh form.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const SignInForm&, const SignInForm&) = default;
};

// The paths the screen writes through field updates.
namespace SignInFormFields {
inline auto email() { return UNAFLOW_FIELD(SignInForm, email); }
inline auto password() { return UNAFLOW_FIELD(SignInForm, password).secret(); }
inline auto alert() { return UNAFLOW_FIELD(SignInForm, alert); }
}  // namespace SignInFormFields

}  // namespace tessaloom
