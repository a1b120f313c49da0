/*
 * Moves the location-access state on two kinds of action and ignores others; the state before
 * plays no part.
 */
#include "Unaflow/location/UserLocationFlow.h"

#include "Unaflow/location/DidUpdateLocationAccess.h"
#include "Unaflow/location/RequestLocationAccess.h"

namespace unaflow {

void UserLocationFlow::reduce(const AnyAction& action) {
    if (action.is<Actions::RequestLocationAccess>()) {
        state_ = RequestPermissions{};
    } else if (const auto* update = action.as<Actions::DidUpdateLocationAccess>()) {
        // Replaces the whole state, so nothing of an earlier report remains.
        state_ = LocationStatus{update->locationServicesEnabled, update->access, update->accuracyAuthorization};
    }
}

bool UserLocationFlow::notDetermined() const {
    // Yields null in the other two states, which therefore answer false.
    const auto* status = std::get_if<LocationStatus>(&state_);
    return status != nullptr && status->authorizationStatus == platform::LocationAuthorizationStatus::notDetermined;
}

}  // namespace unaflow
