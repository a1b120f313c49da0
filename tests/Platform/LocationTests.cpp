/*
 * Pins down the location value types and the provider that never reports a position. The
 * description and validity tests are tables of inputs and expected results run through free
 * functions, so a new case is one more row. The other two compare Location values that differ in
 * one field, and take the null provider through a start and a stop while counting callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/Location.h"
#include "Platform/NullLocationProvider.h"

namespace {

using platform::LocationAccuracyAuthorization;
using platform::LocationAuthorizationStatus;

TEST(LocationDebugDescription, GivesThePlatformTextsAndTheNumberOfAnyOtherValue) {
    const struct {
        LocationAuthorizationStatus status;
        const char* text;
    } statuses[] = {
        {LocationAuthorizationStatus::notDetermined, "CLAuthorizationStatus.notDetermined"},
        {LocationAuthorizationStatus::restricted, "CLAuthorizationStatus.restricted"},
        {LocationAuthorizationStatus::denied, "CLAuthorizationStatus.denied"},
        {LocationAuthorizationStatus::authorizedAlways, "CLAuthorizationStatus.authorizedAlways"},
        {LocationAuthorizationStatus::authorizedWhenInUse, "CLAuthorizationStatus.authorizedWhenInUse"},
        {static_cast<LocationAuthorizationStatus>(7), "7"},
    };
    for (const auto& row : statuses) EXPECT_EQ(platform::debugDescription(row.status), row.text);

    EXPECT_EQ(platform::debugDescription(LocationAccuracyAuthorization::fullAccuracy), "CLAccuracyAuthorization.fullAccuracy");
    EXPECT_EQ(platform::debugDescription(LocationAccuracyAuthorization::reducedAccuracy),
              "CLAccuracyAuthorization.reducedAccuracy");
    // The number is printed signed, so -1 stays "-1" and does not wrap to a large positive value.
    EXPECT_EQ(platform::debugDescription(static_cast<LocationAccuracyAuthorization>(-1)), "-1");
}

TEST(Location, CoordinateValidityIncludesTheBoundsAndRefusesNotANumber) {
    const struct {
        double latitude;
        double longitude;
        bool valid;
    } rows[] = {
        {90, 180, true}, {-90, -180, true}, {91, 0, false}, {0, 180.5, false}, {std::nan(""), 0, false},
    };
    // The limits themselves pass, while 180.5 fails although the latitude beside it is fine. The
    // NaN row matters because every ordered comparison with NaN is false: a check written as
    // "below -90 or above 90" would let it through.
    for (const auto& row : rows) {
        EXPECT_EQ(platform::isValidCoordinate({row.latitude, row.longitude}), row.valid) << row.latitude << "," << row.longitude;
    }
}

TEST(Location, EqualityTakesEveryField) {
    const platform::Location base{1, 2, 3, {}};
    platform::Location later = base;
    later.timestamp += std::chrono::milliseconds(1);
    platform::Location lessSure = base;
    lessSure.horizontalAccuracy = 4;
    EXPECT_EQ(base, (platform::Location{1, 2, 3, {}}));
    EXPECT_NE(base, later);
    EXPECT_NE(base, lessSure);
}

TEST(NullLocationProvider, IsOffNotDeterminedAndSilent) {
    platform::NullLocationProvider provider;
    int callbacks = 0;
    // All three callbacks raise one counter, so the zero at the end speaks for each of them.
    provider.setCallbacks({[&](auto&) { ++callbacks; }, [&](auto&, const auto&) { ++callbacks; }, [&](auto&) { ++callbacks; }});
    provider.setDistanceFilter(50);
    provider.startUpdatingLocation();
    provider.stopUpdatingLocation();
    EXPECT_FALSE(provider.locationServicesEnabled());
    EXPECT_EQ(provider.authorizationStatus(), LocationAuthorizationStatus::notDetermined);
    EXPECT_EQ(provider.distanceFilter(), 50);
    EXPECT_EQ(provider.location(), std::nullopt);
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
