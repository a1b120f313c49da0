/*
 * Checks the small platform services: updaters, analytics, crash reports, deep links and the
 * extension host. The updater and deep link tests register observers that append to a vector and
 * then compare the whole vector, so a missing, repeated or reordered notification fails just as a
 * wrong value does. The other tests start a client or build an object and read back what it holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/BundleInfo.h"
#include "Platform/DeepLinkClient.h"
#include "Platform/ExtensionHost.h"
#include "Platform/FakeUpdater.h"
#include "Platform/NullUpdater.h"
#include "Platform/ScopedAccess.h"
#include "Platform/SilentAnalytics.h"
#include "Platform/SilentCrashReporter.h"

using platform::DeepLinkClient;

TEST(Updater, TheNullUpdaterNeverCanCheck) {
    platform::NullUpdater updater;
    updater.start();
    std::vector<bool> seen;
    // Registering an observer calls it with the current value, so one false arrives although no
    // change ever follows.
    updater.observeCanCheckForUpdates([&](bool value) { seen.push_back(value); });
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST(Updater, TheFakeNotifiesTheInitialValueAndEveryChange) {
    platform::FakeUpdater updater;
    std::vector<bool> seen;
    updater.observeCanCheckForUpdates([&](bool value) { seen.push_back(value); });
    // Setting true a second time is no change and must stay silent: the values false, true, true,
    // false give the three entries false, true, false.
    updater.setCanCheckForUpdates(true);
    updater.setCanCheckForUpdates(true);
    updater.setCanCheckForUpdates(false);
    // Counted although the last value set was false; the fake does not refuse the check.
    updater.checkForUpdates();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(updater.checks, 1);
}

TEST(PlatformServices, ClientsRememberTheKeyTheyWereStartedWith) {
    platform::SilentAnalytics analytics;
    platform::SilentCrashReporter crashes;
    EXPECT_FALSE(analytics.isStarted());
    analytics.start("analytics-key");
    crashes.start("");
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.key(), "analytics-key");
    EXPECT_TRUE(crashes.isStarted());
    EXPECT_TRUE(platform::ScopedAccess("/tmp/x").startAccessing());
}

TEST(DeepLinkClient, NotificationsPostedByATestReachEveryObserverInOrder) {
    DeepLinkClient client;
    client.start("deep-link-key");
    std::vector<std::string> seen;
    client.addObserver([&](DeepLinkClient::Notification notification, const auto& info) {
        // The digit is the numeric value of the enumerator, so the expected list also fixes those
        // values: sessionWillStart 0, sessionDidStart 1, openedURLWithSession 2.
        seen.push_back(std::to_string(static_cast<int>(notification)) + ":" + (info && info->url ? *info->url : "-"));
    });
    // Registered second, so within one post its entry follows the first observer's: the opened
    // link gives "2:-" and then "x".
    client.addObserver([&](DeepLinkClient::Notification, const auto& info) {
        if (info && info->linkContent) seen.push_back(info->linkContent->at("~referring_link"));
    });

    DeepLinkClient::UserInfo willStart;
    willStart.url = "com.norlith.tessaloom://p";
    DeepLinkClient::UserInfo opened;
    opened.linkContent = std::map<std::string, std::string>{{"~referring_link", "x"}};
    client.post(DeepLinkClient::Notification::sessionWillStart, willStart);
    client.post(DeepLinkClient::Notification::openedURLWithSession, opened);
    // A notification can come without any info, which is why both observers test it before reading
    // a field.
    client.post(DeepLinkClient::Notification::sessionDidStart, std::nullopt);
    EXPECT_EQ(client.key(), "deep-link-key");
    EXPECT_EQ(seen, (std::vector<std::string>{"0:com.norlith.tessaloom://p", "2:-", "x", "1:-"}));
}

TEST(ExtensionHost, NamedAndVersionedByTheBundle) {
    const platform::BundleInfo bundle(platform::InfoValue::Dictionary{
        {"CFBundleIdentifier", platform::InfoValue(std::string("com.norlith.Loomcut"))},
        {"CFBundleShortVersionString", platform::InfoValue(std::string("2.1"))}});
    EXPECT_EQ(platform::ExtensionHost(bundle).hostInfoString(), "com.norlith.Loomcut 2.1");

    // With no identifier in the bundle, its name takes that place.
    const platform::BundleInfo named(platform::InfoValue::Dictionary{
        {"CFBundleName", platform::InfoValue(std::string("Loomcut"))},
        {"CFBundleShortVersionString", platform::InfoValue(std::string("2.1"))}});
    EXPECT_EQ(platform::ExtensionHost(named).hostInfoString(), "Loomcut 2.1");
}
