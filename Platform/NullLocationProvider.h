/*
 * Answers the queries of the location service with constants and gives starting and stopping empty
 * bodies, so no callback set on the base class is called from here. The distance filter is the one
 * value kept: a reader gets back what was set.
 */
#pragma once

#include <atomic>
#include <optional>

#include "Platform/LocationProvider.h"

namespace platform {

// The location service of a Linux desktop: off, never asked, and silent.
class NullLocationProvider final : public LocationProvider {
public:
    bool locationServicesEnabled() const override { return false; }
    LocationAuthorizationStatus authorizationStatus() const override { return LocationAuthorizationStatus::notDetermined; }
    LocationAccuracyAuthorization accuracyAuthorization() const override { return LocationAccuracyAuthorization::fullAccuracy; }
    double distanceFilter() const override { return distanceFilter_.load(); }
    void setDistanceFilter(double metres) override { distanceFilter_.store(metres); }
    void startUpdatingLocation() override {}
    void stopUpdatingLocation() override {}
    std::optional<Location> location() const override { return std::nullopt; }

private:
    // Atomic, so that different threads can set and read it without a lock.
    std::atomic<double> distanceFilter_{0};
};

}  // namespace platform
