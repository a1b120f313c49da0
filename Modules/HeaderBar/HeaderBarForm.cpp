/*
 * Offers each action to the shared account-alert reducer first; only an action it declines is
 * checked for this form's reset.
 */
#include "Modules/HeaderBar/HeaderBarForm.h"

#include "Modules/AccountKit/AccountFormAlert.h"
#include "Modules/HeaderBar/HeaderBarFlow.h"
#include "Unaflow/actions/ResetForm.h"

namespace tessaloom {

void HeaderBarForm::reduce(const unaflow::AnyAction& action) {
    if (reduceAccountAlert(alert, action, HeaderBarFlow::id())) return;
    if (action.is<unaflow::Actions::ResetForm<HeaderBarForm>>()) *this = initial();
}

}  // namespace tessaloom
