/*
 * Checks the install button in two parts. installButtonState is a pure choice of appearance from
 * the installed flag, an optional progress and the locked flag, while InstallButtonLock remembers
 * between calls that a tap is still waiting for an effect. The lock is set by tap and released by
 * update, so its tests depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "Code/Common/CustomViews/InstallButtonState.h"

namespace tessaloom {
namespace {

// The rules apply in order: installed first, then a progress that is present, then the install
// face, the only one that the locked flag changes.
TEST(InstallButtonStateTest, FirstMatchingRuleChoosesTheFace) {
    const auto K = InstallButtonKind::install;
    const auto U = InstallButtonKind::uninstall;
    const auto P = InstallButtonKind::progress;
    const struct {
        bool installed;
        std::optional<double> progress;
        bool locked;
        // The last value is the bar's fill, limited to 0 through 1: -0.5 gives 0 and 1.5 gives 1.
        // Not-a-number still counts as present, so it shows an empty bar.
        InstallButtonState expected;
    } cases[] = {
        {true, std::nullopt, false, {U, "common_uninstall", 81, 40, true, false, 0}},
        // installed wins over a progress still reported
        {true, 0.4, true, {U, "common_uninstall", 81, 40, true, false, 0}},
        {false, std::nullopt, false, {K, "userLibrary_installTemplate", 150, 40, true, false, 0}},
        {false, std::nullopt, true, {K, "userLibrary_installTemplate", 150, 40, false, true, 0}},
        // progress 0 is present: an empty bar, not the install button
        {false, 0.0, false, {P, "", 150, 40, false, false, 0}},
        {false, 0.25, true, {P, "", 150, 40, false, false, 0.25}},
        {false, -0.5, false, {P, "", 150, 40, false, false, 0}},
        {false, 1.5, false, {P, "", 150, 40, false, false, 1}},
        {false, std::nan(""), false, {P, "", 150, 40, false, false, 0}},
    };
    for (const auto& c : cases) {
        // The -9 appears only in the failure message, where it sets an absent progress apart from
        // a real 0.
        EXPECT_EQ(installButtonState(c.installed, c.progress, c.locked), c.expected)
            << c.installed << " " << c.progress.value_or(-9) << " " << c.locked;
    }
}

TEST(InstallButtonLockTest, SignedInTapLocksUntilProgressOrANewFailure) {
    // The lock starts from a failure count of 2, so failures that happened before the tap do not
    // release it.
    InstallButtonLock byProgress(2);
    EXPECT_TRUE(byProgress.tap(false, false, true));
    EXPECT_TRUE(byProgress.isLocked());
    EXPECT_FALSE(byProgress.tap(false, false, true)) << "a waiting tap reaches the owner only once";
    byProgress.update(false, 2);
    EXPECT_TRUE(byProgress.isLocked()) << "an unchanged failure count keeps the lock";
    byProgress.update(true, 2);
    EXPECT_FALSE(byProgress.isLocked());

    InstallButtonLock byFailure(2);
    byFailure.tap(false, false, true);
    // The count moves from 2 to 3 without any progress, and that change alone releases the lock.
    byFailure.update(false, 3);
    EXPECT_FALSE(byFailure.isLocked());
    EXPECT_TRUE(byFailure.tap(false, false, true)) << "the user may try again after a failure";
    EXPECT_TRUE(byFailure.isLocked());
}

// tap returns whether the owner should be told, which is separate from locking: three of these
// four taps are passed on, yet none locks.
TEST(InstallButtonLockTest, TapsThatNeverLock) {
    const struct {
        bool installed;
        bool hasProgress;
        bool signedIn;
        bool reachesToggle;
    } cases[] = {
        {false, false, false, true},  // signed out: the toggle asks to sign in
        {true, false, true, true},    // uninstall
        {false, true, true, false},   // a tap on the bar does nothing
        {true, true, true, true},     // installed wins over a stale progress: the face is uninstall
    };
    for (const auto& c : cases) {
        // A fresh lock for each row, so that no state carries over from the previous one.
        InstallButtonLock lock;
        EXPECT_EQ(lock.tap(c.installed, c.hasProgress, c.signedIn), c.reachesToggle);
        EXPECT_FALSE(lock.isLocked()) << c.installed << c.hasProgress << c.signedIn;
    }
}

}  // namespace
}  // namespace tessaloom
