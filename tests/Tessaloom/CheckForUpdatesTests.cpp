/*
 * Drives the update command against a FakeUpdater, first as an item of the window's Help menu,
 * then as a lone action. The second test switches the fake's readiness, pumps events so that the
 * action follows, and counts the checks it receives.
 */
#include <memory>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "Modules/Root/UI/CheckForUpdatesAction.h"
#include "Platform/FakeUpdater.h"
#include "Tessaloom/MainWindow.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom {
namespace {

TEST(CheckForUpdates, TheHelpMenuHoldsTheInformationItemThenTheCommand) {
    auto updater = std::make_shared<platform::FakeUpdater>();
    MainWindow window(std::make_shared<UpdaterViewModel>(updater));
    const auto menus = window.menuBar()->findChildren<QMenu*>(QStringLiteral("helpMenu"));
    // Stops here on any other count, since front() and the indexes below rely on it.
    ASSERT_EQ(menus.size(), 1);
    const auto actions = menus.front()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0], window.aboutAction());
    EXPECT_EQ(actions[1], window.checkForUpdatesAction());
    EXPECT_EQ(actions[1]->text(), QString::fromUtf8("Check for Updates\u2026"));
}

TEST(CheckForUpdates, IsEnabledOnlyWhileTheUpdaterCanCheckAndChecksOncePerChoice) {
    auto updater = std::make_shared<platform::FakeUpdater>();
    CheckForUpdatesAction action(std::make_shared<UpdaterViewModel>(updater));
    EXPECT_FALSE(action.isEnabled());  // right after launch
    // QAction ignores trigger() while disabled, so the count stays at 0.
    action.trigger();
    EXPECT_EQ(updater->checks, 0);

    updater->setCanCheckForUpdates(true);
    // The action's state is read only after the queued events have run.
    unaflow::pumpEvents();
    EXPECT_TRUE(action.isEnabled());
    action.trigger();
    EXPECT_EQ(updater->checks, 1);

    updater->setCanCheckForUpdates(false);  // busy with that check
    unaflow::pumpEvents();
    EXPECT_FALSE(action.isEnabled());
    updater->setCanCheckForUpdates(true);
    unaflow::pumpEvents();
    EXPECT_TRUE(action.isEnabled());
    // Becoming ready again starts no check by itself.
    EXPECT_EQ(updater->checks, 1);
}

}  // namespace
}  // namespace tessaloom
