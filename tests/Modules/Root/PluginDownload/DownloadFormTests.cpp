/*
 * Feeds actions to DownloadForm::reduce() and checks the resulting value, with no store involved.
 * The form keeps the running downloads twice, as an ordered list of ids and as a map from id to
 * progress, and the tests hold the two to the same plugins. Beside them it counts failed downloads
 * per plugin, and that count outlives the download itself. The tables start from twoDownloads()
 * and apply a row's actions to a fresh form.
 */
#include "Modules/Root/DownloadForm.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"

namespace {

using tessaloom::DownloadForm;
using tessaloom::Plugin;
namespace Actions = tessaloom::Actions;

// Downloads 1 (at 0.3) and 2 (at 0.7), in that order.
DownloadForm twoDownloads() {
    DownloadForm form;
    form.reduce(unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{1}, 0.3}));
    form.reduce(unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{2}, 0.7}));
    return form;
}

// Joins the ordered ids with their progress. An id that has no progress entry shows as -1.0, a
// value no expected row contains, so a form whose list and map disagree fails the comparison.
std::vector<std::pair<std::int64_t, double>> contents(const DownloadForm& form) {
    std::vector<std::pair<std::int64_t, double>> out;
    for (const auto& id : form.currentDownloadingPlugins) {
        const auto found = form.currentDownloadingProgress.find(id);
        out.emplace_back(id.value, found == form.currentDownloadingProgress.end() ? -1.0 : found->second);
    }
    return out;
}

TEST(DownloadForm, ReducesItsFiveActionsAndIgnoresTheRest) {
    struct Case {
        const char* name;
        unaflow::AnyAction action;
        std::vector<std::pair<std::int64_t, double>> expected;
    };
    const std::vector<Case> cases = {
        {"a new download is appended", unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{3}, 0.0}),
         {{1, 0.3}, {2, 0.7}, {3, 0.0}}},
        {"a known download keeps its place", unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{1}, 0.4}),
         {{1, 0.4}, {2, 0.7}}},
        {"downloaded", unaflow::AnyAction(Actions::PluginDownloaded{Plugin::Id{1}, {"/m/a"}}), {{2, 0.7}}},
        {"uninstalled", unaflow::AnyAction(Actions::UnistallPlugin{Plugin::Id{2}}), {{1, 0.3}}},
        {"failed", unaflow::AnyAction(Actions::DownloadPluginError{Plugin::Id{1}, "broken"}), {{2, 0.7}}},
        {"an unknown plugin's end changes nothing", unaflow::AnyAction(Actions::PluginDownloaded{Plugin::Id{9}, {}}),
         {{1, 0.3}, {2, 0.7}}},
        {"signed out", unaflow::AnyAction(Actions::Logout{}), {}},
        {"another action", unaflow::AnyAction(Actions::PluginDeleted{Plugin::Id{1}}), {{1, 0.3}, {2, 0.7}}},
    };
    for (const auto& testCase : cases) {
        DownloadForm form = twoDownloads();
        form.reduce(testCase.action);
        EXPECT_EQ(contents(form), testCase.expected) << testCase.name;
        // contents() walks the list only and would miss a progress entry whose id has left the
        // list. Comparing the sizes catches that.
        EXPECT_EQ(form.currentDownloadingProgress.size(), form.currentDownloadingPlugins.size()) << testCase.name;
    }
}

// The install buttons unlock when their plugin's count changes: every failure must change it, and
// nothing else may.
TEST(DownloadForm, CountsEachPluginsFailedDownloads) {
    // Builds the failure action for a plugin. The message is the same each time, so counts can
    // only differ by id and number of failures.
    const auto failed = [](std::int64_t id) {
        return unaflow::AnyAction(Actions::DownloadPluginError{Plugin::Id{id}, "broken"});
    };
    const struct {
        const char* name;
        std::vector<unaflow::AnyAction> actions;
        int plugin1;
        int plugin2;
    } cases[] = {
        {"none failed", {}, 0, 0},
        {"a failure before any progress", {failed(1)}, 1, 0},
        {"each failure counts", {failed(1), failed(2), failed(1)}, 2, 1},
        {"a success keeps the count",
         {failed(1), unaflow::AnyAction(Actions::PluginDownloaded{Plugin::Id{1}, {"/m/a"}}),
          unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{1}, 0.5})},
         1, 0},
        {"signing out forgets them", {failed(1), failed(2), unaflow::AnyAction(Actions::Logout{})}, 0, 0},
    };
    for (const auto& c : cases) {
        // Both plugins are downloading at the start. In the row "each failure counts", failed(1),
        // failed(2), failed(1) lead to 2 for plugin 1 and 1 for plugin 2.
        DownloadForm form = twoDownloads();
        for (const auto& action : c.actions) form.reduce(action);
        EXPECT_EQ(form.failureCount(Plugin::Id{1}), c.plugin1) << c.name;
        EXPECT_EQ(form.failureCount(Plugin::Id{2}), c.plugin2) << c.name;
    }
    // An empty form has no download to remove, so the count is the only thing that can make it
    // differ from a new one.
    DownloadForm once;
    once.reduce(failed(1));
    EXPECT_NE(once, DownloadForm{}) << "a failure is a change the containers see";

    DownloadForm worn;
    // Sets the count to the largest int, where adding one would be undefined behaviour. The count
    // must start again at 1, which still differs from the value before.
    worn.downloadFailureCounts[Plugin::Id{1}] = std::numeric_limits<int>::max();
    worn.reduce(failed(1));
    EXPECT_EQ(worn.failureCount(Plugin::Id{1}), 1) << "still a change, never an overflow";
}

TEST(DownloadForm, EqualityIncludesTheOrderOfTheDownloads) {
    // Holds the same ids and progress as twoDownloads() but lists 2 before 1, so only the order of
    // the list can make the two unequal.
    DownloadForm reversed;
    reversed.reduce(unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{2}, 0.7}));
    reversed.reduce(unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{1}, 0.3}));
    EXPECT_NE(reversed, twoDownloads());
    EXPECT_EQ(twoDownloads(), twoDownloads());
    EXPECT_EQ(DownloadForm::initial(), DownloadForm{});
}

}  // namespace
