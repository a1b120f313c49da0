#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "Platform/Location.h"
#include "Platform/LocationAccuracyAuthorization.h"
#include "Platform/LocationAuthorizationStatus.h"

namespace platform {

// The location service as the location effects use it: whether it is on, what the user allows, and
// position updates between start and stop. The provider calls its callbacks on a thread of its own
// choosing; a callback must not call setCallbacks() on the provider that calls it.
//
// On Linux there is no location service the applications use: NullLocationProvider answers "off,
// not determined" and never reports a position. Tests use the fake in tests/support.
class LocationProvider {
public:
    struct Callbacks {
        std::function<void(LocationProvider&)> didChangeAuthorization;
        std::function<void(LocationProvider&, const std::vector<Location>&)> didUpdateLocations;
        // Monitoring of a region began; the effects read location() then.
        std::function<void(LocationProvider&)> didStartMonitoring;
    };

    virtual ~LocationProvider() = default;

    virtual bool locationServicesEnabled() const = 0;
    virtual LocationAuthorizationStatus authorizationStatus() const = 0;
    virtual LocationAccuracyAuthorization accuracyAuthorization() const = 0;

    // Metres the device must move before the next update; 0 reports every change.
    virtual double distanceFilter() const = 0;
    virtual void setDistanceFilter(double metres) = 0;

    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;

    // The most recent fix, if any.
    virtual std::optional<Location> location() const = 0;

    void setCallbacks(Callbacks callbacks) {
        std::lock_guard lock(callbacksMutex_);
        callbacks_ = std::make_shared<const Callbacks>(std::move(callbacks));
    }

protected:
    // For implementations: the callbacks, read once so that a call runs without the lock held.
    std::shared_ptr<const Callbacks> callbacks() const {
        std::lock_guard lock(callbacksMutex_);
        return callbacks_;
    }
    void notifyAuthorizationChanged() {
        if (auto current = callbacks(); current && current->didChangeAuthorization) current->didChangeAuthorization(*this);
    }
    void notifyLocations(const std::vector<Location>& locations) {
        if (auto current = callbacks(); current && current->didUpdateLocations) current->didUpdateLocations(*this, locations);
    }
    void notifyMonitoringStarted() {
        if (auto current = callbacks(); current && current->didStartMonitoring) current->didStartMonitoring(*this);
    }

private:
    mutable std::mutex callbacksMutex_;
    std::shared_ptr<const Callbacks> callbacks_;
};

}  // namespace platform
