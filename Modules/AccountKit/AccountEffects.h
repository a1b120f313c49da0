#pragma once

#include <exception>
#include <utility>

#include "Code/Common/Extensions/Foundation/CatchError.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/middleware/PureEffect.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace tessaloom {

// How the account screens' effects end. Each backend call yields exactly one action: its result, or
// the failure for the screen's flow. Two families differ only in a 401 answer:
//   - the screens that sign in, sign up or reset a password show every failure, a 401 (wrong
//     credentials) included, as their alert: alertingEffect;
//   - the effects on the signed-in user's own data sign out on a 401 (Actions::Logout, no alert) and
//     show any other failure: userDataEffect, which ends through catchError.

// The failure action for the flow `errorId`: the error's localised description as text (an empty one
// becomes no text), with the code derived by Actions::Error.
unaflow::Actions::Error accountFailure(const std::exception_ptr& error, const unaflow::AnyHashable& errorId);

template <class T, class Output>
unaflow::EffectStream alertingEffect(const unaflow::Publisher<T>& call, Output output, unaflow::AnyHashable errorId) {
    return unaflow::eraseToEffectable(call, std::move(output), [errorId = std::move(errorId)](const std::exception_ptr& error) {
        return accountFailure(error, errorId);
    });
}

template <class T, class Output>
unaflow::EffectStream userDataEffect(const unaflow::Publisher<T>& call, Output output, unaflow::AnyHashable errorId) {
    const auto actions = call.map([output = std::move(output)](T value) mutable { return unaflow::AnyAction(output(std::move(value))); });
    return catchError(actions, [errorId = std::move(errorId)](const std::exception_ptr& error) {
        return unaflow::AnyAction(accountFailure(error, errorId));
    });
}

}  // namespace tessaloom
