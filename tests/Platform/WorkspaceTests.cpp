#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/DesktopWorkspace.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/Workspace.h"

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
        EXPECT_EQ(opener->opened, opens ? std::vector<std::string>{url} : std::vector<std::string>{}) << url;
    }
    EXPECT_FALSE(DesktopWorkspace(nullptr).openApplicationSchemeURL("com.norlith.Tessaloom://"));
}

TEST(Workspace, AFileOpensWithItsApplicationThroughItsFileURL) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    DesktopWorkspace workspace(opener);
    EXPECT_TRUE(workspace.openFile("/home/ann/Videos/My captions #1.srt"));
    EXPECT_FALSE(workspace.openFile("relative.srt"));
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"file:///home/ann/Videos/My%20captions%20%231.srt"}));
}

TEST(Workspace, FinalCutProIsNeverFound) {
    DesktopWorkspace workspace(std::make_shared<RecordingUrlOpener>());
    EXPECT_EQ(workspace.applicationURL({"com.apple.FinalCut", "com.apple.FinalCutTrial"}), std::nullopt);
    EXPECT_TRUE(DesktopWorkspace::isFinalCutPro("com.apple.FinalCutTrial"));
}

TEST(Workspace, WithoutAnInstalledOpenerNothingOpens) {
    platform::Workspace::install(nullptr);
    const auto workspace = platform::Workspace::current();
    EXPECT_FALSE(workspace->isAvailable());
    EXPECT_FALSE(workspace->openBrowserURL("https://tessaloom.example/"));

    auto opener = std::make_shared<RecordingUrlOpener>();
    platform::Workspace::install(std::make_shared<DesktopWorkspace>(opener));
    EXPECT_TRUE(platform::Workspace::current()->openBrowserURL("https://tessaloom.example/"));
    EXPECT_EQ(opener->opened.size(), 1u);
    platform::Workspace::install(nullptr);
}
