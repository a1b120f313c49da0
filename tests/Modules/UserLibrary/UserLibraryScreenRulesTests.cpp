// The library screen's widget-free rules: where each card action goes, the preview's and the title's
// sizes, the grid's columns, and opening Final Cut Pro.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Modules/UserLibrary/UserLibraryLayout.h"
#include "Modules/UserLibrary/UserLibraryRowAction.h"
#include "Platform/Workspace.h"
#include "Unaflow/alerts/AlertBuilder.h"

namespace tessaloom {
namespace {

using Outcome = UserLibraryRowAction::Outcome;

// Stands in for the platform: it records what it is asked to do and replies with values the test
// has set, so nothing is really started or opened.
class LibraryWorkspace final : public platform::Workspace {
public:
    std::optional<std::filesystem::path> finalCutPro;
    // Mutable because applicationURL() is const and still has to note each lookup.
    mutable std::vector<std::vector<std::string>> lookups;
    std::vector<std::filesystem::path> opened;
    // The reply of startCaptionsTool(). It is false by default, so a test has to choose a
    // successful start.
    bool toolStarts = false;
    int toolStarted = 0;

    bool startCaptionsTool() override {
        ++toolStarted;
        return toolStarts;
    }

    bool isAvailable() const override { return true; }
    bool openBrowserURL(const std::string&) override { return false; }
    bool openFile(const std::filesystem::path& file) override {
        opened.push_back(file);
        return true;
    }
    std::optional<std::filesystem::path> applicationURL(const std::vector<std::string>& identifiers) const override {
        lookups.push_back(identifiers);
        return finalCutPro;
    }
};

// Only opening the details depends on the screen: the app pushes the plugin's page, the workflow
// extension does nothing. Installing, deleting and opening Final Cut Pro go the same way in both,
// and the type and status actions lead nowhere.
TEST(UserLibraryRowAction, EachCardActionGoesWhereTheScreenTypeSays) {
    const struct {
        PluginActions action;
        Outcome app;
        Outcome extension;
    } rows[] = {
        {PluginActions::openDetails(), Outcome::pushPluginPage, Outcome::nothing},
        {PluginActions::install(), Outcome::toggleInstall, Outcome::toggleInstall},
        {PluginActions::deletePlugin(), Outcome::deletePlugin, Outcome::deletePlugin},
        {PluginActions::openFCP(), Outcome::openFinalCutPro, Outcome::openFinalCutPro},
        {PluginActions::pluginType(PluginType::effect), Outcome::nothing, Outcome::nothing},
        {PluginActions::switchStatus(), Outcome::nothing, Outcome::nothing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action.description());
        EXPECT_EQ(UserLibraryRowAction::outcome(row.action, ScreenType::app), row.app);
        EXPECT_EQ(UserLibraryRowAction::outcome(row.action, ScreenType::workflowExtension), row.extension);
    }
}

// The tool is tried exactly once, and a failed start does not fall back to looking up or opening
// another application.
TEST(UserLibraryRowAction, ACaptionsToolThatCannotStartGivesTheLibrarysAlertAndOpensNothing) {
    LibraryWorkspace workspace;
    workspace.finalCutPro = "/opt/Final Cut Pro";  // never looked for: Loomcut plays the host's part
    const auto alert = UserLibraryRowAction::openFinalCutPro(workspace);
    ASSERT_TRUE(alert.has_value());
    ASSERT_TRUE(alert->isPresented());
    EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*alert->status.style()).message, "Loomcut could not be started.");
    EXPECT_EQ(workspace.toolStarted, 1);
    EXPECT_TRUE(workspace.lookups.empty());
    EXPECT_TRUE(workspace.opened.empty());
}

// An empty result means success; the tool's start is all that happens, with no file opened.
TEST(UserLibraryRowAction, AStartedCaptionsToolRaisesNoAlert) {
    LibraryWorkspace workspace;
    workspace.toolStarts = true;
    EXPECT_FALSE(UserLibraryRowAction::openFinalCutPro(workspace).has_value());
    EXPECT_EQ(workspace.toolStarted, 1);
    EXPECT_TRUE(workspace.opened.empty());
}

// Four tenths of the card, held between 172 and 222. A card of 450 gives 180 and one of 500 gives
// 200; 300 would give 120 and is raised to 172, while 1200 would give 480 and is cut to 222. The
// limits are met exactly at 430 and 555.
TEST(UserLibraryLayout, ThePreviewTakesFourTenthsOfTheCardWithinItsBounds) {
    const struct {
        int card;
        int preview;
    } rows[] = {{0, 172}, {300, 172}, {430, 172}, {450, 180}, {500, 200}, {555, 222}, {1200, 222}};
    for (const auto& row : rows) EXPECT_EQ(UserLibraryLayout::previewWidth(row.card), row.preview) << row.card;
    EXPECT_EQ(UserLibraryLayout::rowMetrics().previewHeight, 172);
    EXPECT_EQ(UserLibraryLayout::rowMetrics().height, 200);
}

TEST(UserLibraryLayout, TitleSizeAndGridColumnsFollowTheWidth) {
    EXPECT_EQ(UserLibraryLayout::titleFontSize(549.5), 38);
    // 550 itself already belongs to the large size; anything just below it, such as 549.5, stays
    // at 38.
    EXPECT_EQ(UserLibraryLayout::titleFontSize(550), 50);
    // The second column appears exactly at 910, and even a width of 300 keeps one column.
    const struct {
        int width;
        int columns;
    } rows[] = {{300, 1}, {909, 1}, {910, 2}, {1000, 2}, {1370, 3}};
    for (const auto& row : rows) EXPECT_EQ(UserLibraryLayout::gridColumns.columns(row.width), row.columns) << row.width;
}

}  // namespace
}  // namespace tessaloom
