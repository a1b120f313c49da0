#include "Modules/Root/DownloadForm.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(form.currentDownloadingProgress.size(), form.currentDownloadingPlugins.size()) << testCase.name;
    }
}

TEST(DownloadForm, EqualityIncludesTheOrderOfTheDownloads) {
    DownloadForm reversed;
    reversed.reduce(unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{2}, 0.7}));
    reversed.reduce(unaflow::AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{1}, 0.3}));
    EXPECT_NE(reversed, twoDownloads());
    EXPECT_EQ(twoDownloads(), twoDownloads());
    EXPECT_EQ(DownloadForm::initial(), DownloadForm{});
}

}  // namespace
