/*
 * Checks with a fake updater that the view model starts it, passes its can-check answer on to
 * observers and forwards a check request, and that the updater may outlive the model.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Modules/Root/UpdaterViewModel.h"
#include "Platform/FakeUpdater.h"

namespace tessaloom {
namespace {

TEST(UpdaterViewModel, StartsTheUpdaterOnceAndFollowsItsCanCheckAnswer) {
    auto updater = std::make_shared<platform::FakeUpdater>();
    UpdaterViewModel model(updater);
    EXPECT_TRUE(updater->started);
    EXPECT_FALSE(model.canCheckForUpdates());  // before the updater's first report

    std::vector<bool> seen;
    // Observing does not replay the current value: the false held at this moment is missing from
    // `seen`, which begins with the first true.
    model.observe([&](bool value) { seen.push_back(value); });
    updater->setCanCheckForUpdates(true);
    EXPECT_TRUE(model.canCheckForUpdates());
    updater->setCanCheckForUpdates(false);  // busy with a check
    EXPECT_FALSE(model.canCheckForUpdates());
    updater->setCanCheckForUpdates(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));

    model.checkForUpdates();
    EXPECT_EQ(updater->checks, 1);
}

TEST(UpdaterViewModel, AnUpdaterThatOutlivesTheModelReportsIntoNothing) {
    auto updater = std::make_shared<platform::FakeUpdater>();
    updater->setCanCheckForUpdates(true);
    {
        UpdaterViewModel model(updater);
        EXPECT_TRUE(model.canCheckForUpdates());  // the initial value is reported at once
    }
    // The model is destroyed by now, so this report must not reach into it.
    updater->setCanCheckForUpdates(false);
    EXPECT_EQ(updater->checks, 0);
}

}  // namespace
}  // namespace tessaloom
