#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <type_traits>

#include "API/errors/APIError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "UnaflowCore/runtime/Never.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/SourcePos.h"

namespace tessaloom {

namespace detail {

// Whether a failure is the backend's answer 401: an api::APIError of kind statusCode with that
// status. Any other error, whatever numbers it carries, is not.
bool isUnauthorized(const std::exception_ptr& failure);
bool isUnauthorized(const api::APIError& failure);

template <class E>
bool isUnauthorizedFailure(const E& failure) {
    if constexpr (std::same_as<E, std::exception_ptr>) {
        return isUnauthorized(failure);
    } else if constexpr (std::derived_from<E, api::APIError>) {
        return isUnauthorized(static_cast<const api::APIError&>(failure));
    } else {
        return false;
    }
}

// The source position the one group carries: this operator.
unaflow::SourcePos catchErrorPosition();

}  // namespace detail

// Ends an effect that works on the signed-in user's own data. Actions pass through unchanged and in
// order. A failure ends the stream with one ActionGroup: Actions::Logout when the backend answered
// 401 (the session is over; no alert), else `mapError(failure)`, which is called at most once and
// never for a 401. The result never fails.
template <class E, class MapError>
    requires std::is_invocable_r_v<unaflow::AnyAction, MapError&, const E&>
unaflow::Publisher<unaflow::AnyAction, unaflow::Never> catchError(const unaflow::Publisher<unaflow::AnyAction, E>& publisher,
                                                                  MapError mapError) {
    return publisher.catchError([mapError = std::move(mapError)](E failure) mutable -> unaflow::AnyAction {
        const auto position = detail::catchErrorPosition();
        unaflow::ActionGroup group;
        if (detail::isUnauthorizedFailure(failure)) {
            group.add(unaflow::AnyAction(Actions::Logout{}), position);
        } else {
            group.add(unaflow::AnyAction(mapError(failure)), position);
        }
        return unaflow::AnyAction(std::move(group));
    });
}

}  // namespace tessaloom
