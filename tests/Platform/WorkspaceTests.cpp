/*
 * Checks which links and files the desktop workspace passes on, using an opener that records URLs
 * in place of launching anything. The tests then cover the workspace installed for the whole
 * process, and the search for the captions tool, which runs a small shell script standing in for
 * the program. Tests that install a workspace must remove it again, since later ones read the same
 * shared state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Platform/CaptionsTool.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/Workspace.h"
#include "tests/support/TemporaryDirectory.h"

using platform::DesktopWorkspace;
using platform::RecordingUrlOpener;

TEST(Workspace, OnlyHttpAndHttpsLinksReachTheBrowser) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://tessaloom.example/help", true},
        {"HTTP://tessaloom.example/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"com.norlith.tessaloom://plugin/3", false},
        {"https:///no-host", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) {
        // A new opener for each row keeps the count to this URL alone: 1 if it was passed on, 0 if
        // refused.
        auto opener = std::make_shared<RecordingUrlOpener>();
        DesktopWorkspace workspace(opener);
        EXPECT_EQ(workspace.openBrowserURL(url), opens) << url;
        EXPECT_EQ(opener->opened.size(), opens ? 1u : 0u) << url;
    }
}

TEST(Workspace, OnlyTessaloomsOwnSchemeBringsTheApplicationUp) {
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme has to match as a whole, ignoring case. com.norlith.tessaloomx begins with the
    // accepted name, so a plain prefix comparison would wrongly let it through.
    const Case cases[] = {
        {"com.norlith.Tessaloom://", true},
        {"com.norlith.tessaloom://plugin/3", true},
        {"https://tessaloom.example/", false},
        {"com.norlith.tessaloomx://", false},
        {"com.norlith.loomcut://", false},
        {"file:///usr/bin/tessaloom", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) {
        auto opener = std::make_shared<RecordingUrlOpener>();
        DesktopWorkspace workspace(opener);
        EXPECT_EQ(workspace.openApplicationSchemeURL(url), opens) << url;
        // The URL must arrive exactly as given, so the capital T of the first row is still there
        // although case is ignored when matching.
        EXPECT_EQ(opener->opened, opens ? std::vector<std::string>{url} : std::vector<std::string>{}) << url;
    }
    EXPECT_FALSE(DesktopWorkspace(nullptr).openApplicationSchemeURL("com.norlith.Tessaloom://"));
}

TEST(Workspace, AFileOpensWithItsApplicationThroughItsFileURL) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    DesktopWorkspace workspace(opener);
    // The space becomes %20 and the # becomes %23; left as it is, the # would start a fragment and
    // cut the path off after "My captions ".
    EXPECT_TRUE(workspace.openFile("/home/ann/Videos/My captions #1.srt"));
    EXPECT_FALSE(workspace.openFile("relative.srt"));
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"file:///home/ann/Videos/My%20captions%20%231.srt"}));
}

TEST(Workspace, FinalCutProIsNeverFound) {
    DesktopWorkspace workspace(std::make_shared<RecordingUrlOpener>());
    // Both identifiers give no application, even though the trial one is recognised as Final Cut
    // Pro on the next line.
    EXPECT_EQ(workspace.applicationURL({"com.apple.FinalCut", "com.apple.FinalCutTrial"}), std::nullopt);
    EXPECT_TRUE(DesktopWorkspace::isFinalCutPro("com.apple.FinalCutTrial"));
}

TEST(Workspace, WithoutAnInstalledOpenerNothingOpens) {
    // Installing null still leaves current() returning a usable object, which reports itself
    // unavailable and refuses links, so callers here need no null check.
    platform::Workspace::install(nullptr);
    const auto workspace = platform::Workspace::current();
    EXPECT_FALSE(workspace->isAvailable());
    EXPECT_FALSE(workspace->openBrowserURL("https://tessaloom.example/"));

    auto opener = std::make_shared<RecordingUrlOpener>();
    platform::Workspace::install(std::make_shared<DesktopWorkspace>(opener));
    EXPECT_TRUE(platform::Workspace::current()->openBrowserURL("https://tessaloom.example/"));
    EXPECT_EQ(opener->opened.size(), 1u);
    // Clears the shared workspace again; the last test in this file expects current() to start
    // nothing.
    platform::Workspace::install(nullptr);
}

namespace {

namespace fs = std::filesystem;

// Writes a runnable script that creates the marker file, so a test can tell that it really ran.
// The stream is a temporary and closes at the end of its statement, before the script can be
// started.
void writeCaptionsToolScript(const fs::path& path, const fs::path& marker) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\necho started > '" << marker.string() << "'\n";
    fs::permissions(path, fs::perms::owner_all);
}

}  // namespace

// Loomcut is looked for beside the running program first; the build tree's is used only by a
// program of that build tree, and a file that cannot be run is no program.
TEST(CaptionsTool, IsFoundBesideTheProgramElseInItsOwnBuildTree) {
    testsupport::TemporaryDirectory root;
    const fs::path marker = root.path() / "started";
    const fs::path installed = root.path() / "prefix" / "bin";
    const fs::path build = root.path() / "build";
    fs::create_directories(installed);
    fs::create_directories(build / "Tessaloom");
    std::ofstream(installed / "tessaloom") << "program";
    std::ofstream(build / "Tessaloom" / "tessaloom") << "program";
    writeCaptionsToolScript(build / "Loomcut" / "loomcut", marker);

    platform::CaptionsTool tool;
    tool.buildFolder = build;
    tool.buildProgram = build / "Loomcut" / "loomcut";

    // At this point the only runnable tool is in the build tree, so finding nothing shows that the
    // build tree was ruled out for a program outside it.
    tool.runningExecutable = installed / "tessaloom";
    EXPECT_FALSE(tool.find()) << "an installed program never looks in a build tree";
    EXPECT_FALSE(tool.start());
    // A newly created file has no execute permission, so this one has the right name and place but
    // is passed over. The helper call below rewrites it and makes it executable, and then it is
    // found.
    std::ofstream(installed / "loomcut") << "not executable";
    EXPECT_FALSE(tool.find()) << "a file that cannot be run is no program";
    writeCaptionsToolScript(installed / "loomcut", marker);
    EXPECT_EQ(tool.find(), std::optional<fs::path>(installed / "loomcut"));

    // Now the running program lies inside buildFolder and has no loomcut beside it, so the search
    // falls through to buildProgram.
    tool.runningExecutable = build / "Tessaloom" / "tessaloom";
    EXPECT_EQ(tool.find(), std::optional<fs::path>(build / "Loomcut" / "loomcut"));
    ASSERT_TRUE(tool.start());
    // Started detached: it writes its mark on its own time.
    for (int i = 0; i < 500 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait above gives the script up to 500 rounds of 10 ms, about 5 seconds, and ends as soon
    // as the marker exists.
    EXPECT_TRUE(fs::exists(marker));
}

TEST(CaptionsTool, AWorkspaceWithoutAnOpenerStartsNothing) {
    EXPECT_FALSE(DesktopWorkspace(nullptr).startCaptionsTool());
    EXPECT_FALSE(platform::Workspace::current()->startCaptionsTool()) << "tests never start the real program";
}
