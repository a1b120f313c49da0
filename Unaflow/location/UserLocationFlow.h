#pragma once

#include <variant>

#include "Platform/LocationAccuracyAuthorization.h"
#include "Platform/LocationAuthorizationStatus.h"
#include "UnaflowCore/store/AnyAction.h"

namespace unaflow {

// Where the location-access dialogue stands: nothing known yet (none), permission asked for
// (requestPermissions, after Actions::RequestLocationAccess) or the last reported access
// (locationStatus, after Actions::DidUpdateLocationAccess). There is no way back to none.
class UserLocationFlow {
public:
    struct LocationStatus {
        bool locationServicesEnabled = false;
        platform::LocationAuthorizationStatus authorizationStatus = platform::LocationAuthorizationStatus::notDetermined;
        platform::LocationAccuracyAuthorization accuracy = platform::LocationAccuracyAuthorization::fullAccuracy;
        friend bool operator==(const LocationStatus&, const LocationStatus&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct RequestPermissions {
        friend bool operator==(const RequestPermissions&, const RequestPermissions&) = default;
    };
    using State = std::variant<LocationStatus, None, RequestPermissions>;

    UserLocationFlow() : state_(None{}) {}

    static UserLocationFlow locationStatus(bool locationServicesEnabled, platform::LocationAuthorizationStatus status,
                                           platform::LocationAccuracyAuthorization accuracy) {
        return UserLocationFlow(LocationStatus{locationServicesEnabled, status, accuracy});
    }
    static UserLocationFlow none() { return UserLocationFlow(); }
    static UserLocationFlow requestPermissions() { return UserLocationFlow(RequestPermissions{}); }

    const State& state() const { return state_; }

    void reduce(const AnyAction& action);

    // True only in locationStatus with the status notDetermined (the user was not asked yet).
    bool notDetermined() const;

    friend bool operator==(const UserLocationFlow&, const UserLocationFlow&) = default;

private:
    explicit UserLocationFlow(State state) : state_(state) {}
    State state_;
};

}  // namespace unaflow
