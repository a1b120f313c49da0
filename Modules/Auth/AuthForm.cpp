/*
 * Reduces the form's alert first; an action handled there ends the call, and otherwise a matching
 * ResetForm restores the initial state.
 */
#include "Modules/Auth/AuthForm.h"

#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/Auth/AuthFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void AuthForm::reduce(const unaflow::AnyAction& action) {
    if (reduceAccountAlert(alert, action, AuthFlow::id())) return;
    if (action.is<unaflow::Actions::ResetForm<AuthForm>>()) *this = initial();
}

}  // namespace tessaloom
