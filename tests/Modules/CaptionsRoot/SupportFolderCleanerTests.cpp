/*
 * Checks that SupportFolderCleaner empties an application support folder while keeping the folder
 * itself, and that the clean-up of installed plugins is put back afterwards. The tests fill a
 * folder in a temporary directory, clear it, and compare the returned result, the printed text and
 * what is left on disk. A recording launch agent shows which repair calls were made, and a
 * replaced remove operation lets one removal fail on purpose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Modules/Captions/SupportFolderCleaner.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

struct SupportFolder {
    testsupport::TemporaryDirectory root;
    // Members are initialised in the order they are declared, so root has to stay above folder,
    // whose path is built from it.
    fs::path folder = root.path() / "com.tessaloom.app";
    std::shared_ptr<roottest::RecordingLaunchAgentService> agent = std::make_shared<roottest::RecordingLaunchAgentService>();

    // Leaves three entries whose names sort as audio_files, installed_plugins.txt, whisper_models.
    // The failed removal test relies on the middle one having a neighbour on each side.
    SupportFolder() {
        fs::create_directories(folder / "audio_files");
        std::ofstream(folder / "audio_files" / "talk.mov") << "media";
        std::ofstream(folder / "installed_plugins.txt") << "/x";
        fs::create_directories(folder / "whisper_models");
    }
};

std::unordered_map<Plugin::Id, Plugin> pluginsWithFiles(bool installed) {
    Plugin plugin;
    plugin.id = Plugin::Id{7};
    // File URLs alone decide whether the plugin counts as installed; nothing is created at this
    // path.
    if (installed) plugin.fileURLs = {"/home/u/Movies/Motion Templates.localized/Titles/Glow/Glow.moti"};
    return {{plugin.id, plugin}};
}

TEST(SupportFolderCleanerTest, EveryEntryGoesAndAnInstalledPluginKeepsItsCleanUp) {
    for (const bool installed : {true, false}) {
        SupportFolder support;
        std::ostringstream out;
        const SupportFolderCleaner cleaner(support.agent);
        EXPECT_TRUE(cleaner.clear(support.folder, pluginsWithFiles(installed), out));
        EXPECT_TRUE(fs::exists(support.folder)) << "the folder itself stays";
        EXPECT_TRUE(fs::is_empty(support.folder));
        EXPECT_EQ(out.str(), "");
        // One installed plugin gives a manifest of one entry and then the agent, in that order.
        // With no installed plugin the agent must not be called at all.
        const std::vector<std::string> expected =
            installed ? std::vector<std::string>{"writeManifest(1)", "installAgentIfNeeded"} : std::vector<std::string>{};
        EXPECT_EQ(support.agent->calls(), expected);
    }
}

TEST(SupportFolderCleanerTest, AFailedRemovalPrintsOneLineKeepsTheRestAndStillRepairsTheCleanUp) {
    SupportFolder support;
    auto operations = SupportFolderCleaner::FileOperations::system();
    const auto remove = operations.remove;
    std::vector<std::string> tried;
    // Records the entry before it may throw, so the failed attempt is listed too. Other entries go
    // to the system's own remove.
    operations.remove = [&](const fs::path& entry) {
        tried.push_back(entry.filename().string());
        if (entry.filename() == "installed_plugins.txt") {
            throw fs::filesystem_error("cannot remove", entry, std::make_error_code(std::errc::permission_denied));
        }
        remove(entry);
    };
    std::ostringstream out;
    const SupportFolderCleaner cleaner(support.agent, operations);
    EXPECT_FALSE(cleaner.clear(support.folder, pluginsWithFiles(true), out));

    EXPECT_EQ(tried, (std::vector<std::string>{"audio_files", "installed_plugins.txt"})) << "listing order, then stop";
    EXPECT_FALSE(fs::exists(support.folder / "audio_files"));
    EXPECT_TRUE(fs::exists(support.folder / "installed_plugins.txt"));
    EXPECT_TRUE(fs::exists(support.folder / "whisper_models"));
    const std::string printed = out.str();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    // The first letter is left out so that the system's message matches in either case.
    EXPECT_NE(printed.find("ermission denied"), std::string::npos) << printed;
    EXPECT_EQ(support.agent->calls(), (std::vector<std::string>{"writeManifest(1)", "installAgentIfNeeded"}));
}

TEST(SupportFolderCleanerTest, ALinkGoesAsALinkAndItsTargetStays) {
    SupportFolder support;
    const fs::path outside = support.root.path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "mine";
    fs::create_directory_symlink(outside, support.folder / "linked");
    std::ostringstream out;
    EXPECT_TRUE(SupportFolderCleaner(nullptr).clear(support.folder, {}, out));
    // symlink_status looks at the link itself, where a plain exists on the path would follow it to
    // the target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(support.folder / "linked")));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST(SupportFolderCleanerTest, AFailedListingOrNoFolderRemovesNothing) {
    SupportFolder support;
    std::ostringstream out;
    const SupportFolderCleaner cleaner(support.agent);
    EXPECT_FALSE(cleaner.clear(support.root.path() / "missing", {}, out));
    // Checked before the next call writes to the same stream, so the text can only come from the
    // missing folder.
    EXPECT_NE(out.str(), "");
    EXPECT_FALSE(cleaner.clear({}, pluginsWithFiles(true), out));
    EXPECT_TRUE(fs::exists(support.folder / "audio_files" / "talk.mov"));
}

}  // namespace
}  // namespace tessaloom
