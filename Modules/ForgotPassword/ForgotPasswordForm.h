#pragma once

#include <string>

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/FieldPath.h"

namespace tessaloom {

// The address the next password-reset request sends, as typed, and the alert the screen shows.
struct ForgotPasswordForm {
    unaflow::AlertBuilder::AlertStatus alert;
    std::string email;

    static ForgotPasswordForm initial() { return {}; }

    // Actions::DidResetPassword empties the address and raises the alert registered under
    // AuthForm::AlertId::successForgot; an error or alert status for ForgotPasswordFlow sets the
    // alert; Actions::ResetForm<ForgotPasswordForm> gives a fresh form.
    void reduce(const unaflow::AnyAction& action);

    friend bool operator==(const ForgotPasswordForm&, const ForgotPasswordForm&) = default;
};

namespace ForgotPasswordFormFields {
inline auto email() { return UNAFLOW_FIELD(ForgotPasswordForm, email); }
inline auto alert() { return UNAFLOW_FIELD(ForgotPasswordForm, alert); }
}  // namespace ForgotPasswordFormFields

}  // namespace tessaloom
