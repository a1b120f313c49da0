/*
 * Stands in for the system's location service, with answers that a test sets and callbacks that a
 * test sets off. The code under test reads the answers and issues commands through the provider
 * interface; the commands end up in a list of strings in call order. One mutex guards the answers
 * and the list, and it is released before any callback goes out.
 */
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/LocationProvider.h"

namespace testsupport {

// A location service a test drives by hand. It records the calls made to it ("distanceFilter 50",
// "start", "stop") and sends the callbacks on the test's thread when told to.
class FakeLocationProvider final : public platform::LocationProvider {
public:
    bool locationServicesEnabled() const override { return read(servicesEnabled_); }
    platform::LocationAuthorizationStatus authorizationStatus() const override { return read(status_); }
    platform::LocationAccuracyAuthorization accuracyAuthorization() const override { return read(accuracy_); }
    double distanceFilter() const override { return read(distanceFilter_); }
    void setDistanceFilter(double metres) override {
        std::lock_guard lock(mutex_);
        distanceFilter_ = metres;
        // Appended here and not through record(), which would lock the same mutex again. The
        // fraction is dropped, so 50.7 is listed as "distanceFilter 50".
        calls_.push_back("distanceFilter " + std::to_string(static_cast<long long>(metres)));
    }
    void startUpdatingLocation() override { record("start"); }
    void stopUpdatingLocation() override { record("stop"); }
    std::optional<platform::Location> location() const override { return read(location_); }

    // Changes the answer silently; no callback follows, unlike a change of authorisation.
    void setServicesEnabled(bool enabled) {
        std::lock_guard lock(mutex_);
        servicesEnabled_ = enabled;
    }
    // Sets the answers and calls didChangeAuthorization.
    void changeAuthorization(platform::LocationAuthorizationStatus status, platform::LocationAccuracyAuthorization accuracy) {
        {
            std::lock_guard lock(mutex_);
            status_ = status;
            accuracy_ = accuracy;
        }
        // Sent after the lock is gone, because a listener may well ask for the new status at once,
        // and the mutex cannot be taken twice by one thread.
        notifyAuthorizationChanged();
    }
    // Only passes the list on: location() keeps giving what startMonitoring() last stored.
    void updateLocations(const std::vector<platform::Location>& locations) { notifyLocations(locations); }
    void startMonitoring(std::optional<platform::Location> current) {
        {
            std::lock_guard lock(mutex_);
            // Passing no location clears an earlier one.
            location_ = current;
        }
        notifyMonitoringStarted();
    }

    std::vector<std::string> calls() const { return read(calls_); }

private:
    // Returns a copy made under the lock, so the caller's value does not change when another
    // thread alters the field.
    template <class T>
    T read(const T& field) const {
        std::lock_guard lock(mutex_);
        return field;
    }
    void record(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }

    // Mutable because the const getters have to lock it.
    mutable std::mutex mutex_;
    bool servicesEnabled_ = true;
    platform::LocationAuthorizationStatus status_ = platform::LocationAuthorizationStatus::notDetermined;
    platform::LocationAccuracyAuthorization accuracy_ = platform::LocationAccuracyAuthorization::fullAccuracy;
    double distanceFilter_ = 0;
    std::optional<platform::Location> location_;
    std::vector<std::string> calls_;
};

}  // namespace testsupport
