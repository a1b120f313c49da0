/*
 * Runs the location effects, and the flow value built from their actions, against a fake provider,
 * a pool drained by hand and a manual clock. The fixture's sink stores each action as its
 * description, so the effect tests compare text. The access effect delivers through the global
 * queue, which makes drain() the moment its actions appear; the monitoring effect delivers inside
 * the provider's callback, so its tests never drain. The tests without the fixture fold actions
 * into a flow with reduce() and compare actions for equality.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Unaflow/location/DidUpdateLocationAccess.h"
#include "Unaflow/location/DidUpdateUserLocation.h"
#include "Unaflow/location/LocationAccessEffect.h"
#include "Unaflow/location/LocationMonitoringEffect.h"
#include "Unaflow/location/RequestLocationAccess.h"
#include "Unaflow/location/UserLocationFlow.h"
#include "UnaflowCore/runtime/GlobalQueue.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/Timer.h"
#include "tests/support/FakeLocationProvider.h"

namespace {

using platform::Location;
using platform::LocationAccuracyAuthorization;
using platform::LocationAuthorizationStatus;
using testsupport::FakeLocationProvider;
using unaflow::UserLocationFlow;

class LocationEffectTest : public ::testing::Test {
protected:
    // Every call answers the one provider of the fixture, so a test drives and inspects the same
    // object the effect uses.
    unaflow::LocationProviderFactory factory() {
        return [this] { return provider; };
    }
    // The sink writes to this fixture through a captured pointer, so a subscription must not
    // outlive it. Each test keeps the handle in a local, which is destroyed before the fixture's
    // members.
    unaflow::Cancellable subscribe(const unaflow::EffectStream& stream) {
        return stream.sink([this](unaflow::AnyAction action) { actions.push_back(action.description()); });
    }

    std::shared_ptr<unaflow::ManualExecutor> pool = std::make_shared<unaflow::ManualExecutor>();
    // Must stay below pool: members are initialised in declaration order and this one takes pool.
    // Work sent to the global queue then waits in pool until a test calls drain().
    unaflow::ScopedGlobalQueue global{pool, unaflow::Timer::create(std::make_shared<unaflow::ManualClock>())};
    std::shared_ptr<FakeLocationProvider> provider = std::make_shared<FakeLocationProvider>();
    std::vector<std::string> actions;
};

// What the fake reports before a test changes anything.
const char* const enabledNotDetermined =
    "DidUpdateLocationAccess(locationServicesEnabled: true, access: CLAuthorizationStatus.notDetermined, "
    "accuracyAuthorization: CLAccuracyAuthorization.fullAccuracy)";

TEST_F(LocationEffectTest, AccessIsSentOnTheGlobalQueueOnceAtSubscriptionAndAfterEachChange) {
    auto handle = subscribe(unaflow::Effects::LocationAccessEffect(factory()).upstream());
    EXPECT_TRUE(actions.empty());  // never on the subscribing thread
    pool->drain();
    EXPECT_EQ(actions, (std::vector<std::string>{enabledNotDetermined}));

    // This change queues one report, while switching the services off queues none of its own: two
    // actions in total, not three. The second still says false for the services, because that
    // value is read late.
    provider->changeAuthorization(LocationAuthorizationStatus::authorizedWhenInUse, LocationAccuracyAuthorization::reducedAccuracy);
    provider->setServicesEnabled(false);  // asked when the block runs, not when the change was seen
    pool->drain();
    // Stops the test here if the second report is missing, since the next check reads actions[1].
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[1],
              "DidUpdateLocationAccess(locationServicesEnabled: false, access: CLAuthorizationStatus.authorizedWhenInUse, "
              "accuracyAuthorization: CLAccuracyAuthorization.reducedAccuracy)");
}

TEST_F(LocationEffectTest, AccessSendsNothingAfterCancelEvenWhenTheBlockWasAlreadyQueued) {
    auto handle = subscribe(unaflow::Effects::LocationAccessEffect(factory()).upstream());
    // By the time of the cancel, both the initial report and the one for this change are waiting
    // in pool. The change after the cancel covers the other side, a provider that still calls
    // back.
    provider->changeAuthorization(LocationAuthorizationStatus::denied, LocationAccuracyAuthorization::fullAccuracy);
    handle.cancel();
    provider->changeAuthorization(LocationAuthorizationStatus::authorizedAlways, LocationAccuracyAuthorization::fullAccuracy);
    pool->drain();
    EXPECT_TRUE(actions.empty());
    EXPECT_TRUE(provider->calls().empty());  // the access provider is never started or stopped
}

TEST_F(LocationEffectTest, MonitoringSetsTheDistanceFilterBeforeStartingAndStopsOnCancel) {
    auto handle = subscribe(unaflow::Effects::LocationMonitoringEffect::distanceFilter(50, factory()).upstream());
    // The filter alone would not show the order; the call log does, with the distance set before
    // start.
    EXPECT_EQ(provider->distanceFilter(), 50);
    EXPECT_EQ(provider->calls(), (std::vector<std::string>{"distanceFilter 50", "start"}));

    handle.cancel();
    // This location is a valid one, so the empty list below is due to the cancel and not to the
    // validity check. The log must also end with a single stop.
    provider->updateLocations({Location{1, 2, 3, {}}});
    EXPECT_EQ(provider->calls(), (std::vector<std::string>{"distanceFilter 50", "start", "stop"}));
    EXPECT_TRUE(actions.empty());
}

TEST_F(LocationEffectTest, MonitoringSendsOnlyTheLastValidLocationOfAnUpdateOnTheCallbackThread) {
    int configured = 0;
    auto handle = subscribe(
        unaflow::Effects::LocationMonitoringEffect([&](platform::LocationProvider&) { ++configured; }, factory()).upstream());
    // The configuring callback runs once per subscription, not once per update.
    EXPECT_EQ(configured, 1);

    const Location first{10, 20, 5, {}};
    const Location last{11, 21, 5, {}};
    // Latitude ends at 90, so 91 makes this location invalid.
    const Location tooFarNorth{91, 0, 5, {}};
    // The sent column counts actions per update. Only the final element is looked at: {last,
    // tooFarNorth} sends nothing, because there is no falling back to the valid location before
    // it. An empty update also sends nothing.
    const struct {
        std::vector<Location> update;
        std::size_t sent;
    } rows[] = {{{first, last}, 1}, {{}, 0}, {{tooFarNorth}, 0}, {{last, tooFarNorth}, 0}};
    for (const auto& row : rows) {
        // Cleared per row so that the size counts this update alone.
        actions.clear();
        provider->updateLocations(row.update);
        EXPECT_EQ(actions.size(), row.sent) << row.update.size();
    }
    actions.clear();
    // The table checked only how many actions came; this repeats its first row to check which
    // location was sent.
    provider->updateLocations({first, last});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], "DidUpdateUserLocation(location: " + platform::describe(last) + ")");

    actions.clear();
    // The start of monitoring may carry a location or none. The first call sends its location and
    // the nullopt call adds nothing, so two callbacks leave one action.
    provider->startMonitoring(first);
    provider->startMonitoring(std::nullopt);
    EXPECT_EQ(actions, (std::vector<std::string>{"DidUpdateUserLocation(location: " + platform::describe(first) + ")"}));
}

TEST(UserLocationFlow, FollowsRequestsAndReportedAccess) {
    const unaflow::Actions::DidUpdateLocationAccess notAsked{true, LocationAuthorizationStatus::notDetermined,
                                                    LocationAccuracyAuthorization::fullAccuracy};
    const unaflow::Actions::DidUpdateLocationAccess allowed{true, LocationAuthorizationStatus::authorizedAlways,
                                                   LocationAccuracyAuthorization::reducedAccuracy};
    // notDetermined is true only in the row that ends in a reported status of that value. An
    // untouched flow answers false, and so does one where a request came after the report.
    const struct {
        std::vector<unaflow::AnyAction> actions;
        UserLocationFlow expected;
        bool notDetermined;
    } rows[] = {
        {{}, UserLocationFlow::none(), false},
        {{unaflow::Actions::RequestLocationAccess{}}, UserLocationFlow::requestPermissions(), false},
        {{notAsked},
         UserLocationFlow::locationStatus(true, LocationAuthorizationStatus::notDetermined, LocationAccuracyAuthorization::fullAccuracy),
         true},
        {{notAsked, unaflow::Actions::RequestLocationAccess{}}, UserLocationFlow::requestPermissions(), false},
        {{unaflow::Actions::RequestLocationAccess{}, allowed},
         UserLocationFlow::locationStatus(true, LocationAuthorizationStatus::authorizedAlways,
                                          LocationAccuracyAuthorization::reducedAccuracy),
         false},
        {{allowed, unaflow::Actions::DidUpdateUserLocation{}},  // other actions change nothing
         UserLocationFlow::locationStatus(true, LocationAuthorizationStatus::authorizedAlways,
                                          LocationAccuracyAuthorization::reducedAccuracy),
         false},
    };
    for (const auto& row : rows) {
        // Each row starts from a fresh flow, which the row without actions expects to equal
        // none().
        UserLocationFlow flow;
        // The last request or access report wins: notAsked then a request ends in
        // requestPermissions(), a request then allowed ends in the reported status.
        for (const auto& action : row.actions) flow.reduce(action);
        EXPECT_EQ(flow, row.expected) << row.actions.size();
        EXPECT_EQ(flow.notDetermined(), row.notDetermined) << row.actions.size();
    }
}

// Accuracy takes part in equality even when access is denied.
TEST(UserLocationFlow, StatusesThatDifferOnlyInAccuracyAreUnequal) {
    EXPECT_NE(UserLocationFlow::locationStatus(true, LocationAuthorizationStatus::denied, LocationAccuracyAuthorization::fullAccuracy),
              UserLocationFlow::locationStatus(true, LocationAuthorizationStatus::denied, LocationAccuracyAuthorization::reducedAccuracy));
}

TEST(LocationActions, CompareAsSpecifiedAndPrintStatusesByTheirDebugTexts) {
    EXPECT_EQ(unaflow::Actions::RequestLocationAccess{}, unaflow::Actions::RequestLocationAccess{});
    EXPECT_EQ(unaflow::AnyAction(unaflow::Actions::RequestLocationAccess{}).description(), "RequestLocationAccess()");
    const unaflow::Actions::DidUpdateLocationAccess base{true, LocationAuthorizationStatus::denied, LocationAccuracyAuthorization::fullAccuracy};
    // Each variant changes exactly one field of base, so an equality that left out a field would
    // fail on that field's variant.
    for (auto changed : {unaflow::Actions::DidUpdateLocationAccess{false, base.access, base.accuracyAuthorization},
                         unaflow::Actions::DidUpdateLocationAccess{true, LocationAuthorizationStatus::restricted, base.accuracyAuthorization},
                         unaflow::Actions::DidUpdateLocationAccess{true, base.access, LocationAccuracyAuthorization::reducedAccuracy}}) {
        EXPECT_NE(base, changed);
    }
    const unaflow::Actions::DidUpdateUserLocation here{Location{1, 2, 3, {}}};
    // Differs from here only in the third number, 4 against 3, so comparing the first two alone
    // would not be enough.
    const unaflow::Actions::DidUpdateUserLocation lessSure{Location{1, 2, 4, {}}};
    EXPECT_NE(here, lessSure);
}

}  // namespace
