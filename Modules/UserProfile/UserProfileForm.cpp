/*
 * Offers each action to the alert reducer first; only an action it did not take can reset the form
 * to its initial value.
 */
#include "Modules/UserProfile/UserProfileForm.h"

#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/UserProfile/UserProfileFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void UserProfileForm::reduce(const unaflow::AnyAction& action) {
    if (reduceAccountAlert(alert, action, UserProfileFlow::id())) return;
    if (action.is<unaflow::Actions::ResetForm<UserProfileForm>>()) *this = initial();
}

}  // namespace tessaloom
