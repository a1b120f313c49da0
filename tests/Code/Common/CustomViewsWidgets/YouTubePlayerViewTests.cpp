// The player without an embedded browser: the error heading for an unusable link, the browser
// button for a usable one, and a PNG of both under <build>/tests/Code/Common/CustomViewsWidgets/plugin/.
#include <gtest/gtest.h>

#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Workspace.h"

namespace tessaloom {
namespace {

const VideoHosts playerHosts{"embed.example.org", "videos.example", "vid.example"};

// Takes the place of the desktop: it notes the addresses it is asked to open, reports success and
// starts no browser.
class RecordingWorkspace final : public platform::Workspace {
public:
    std::vector<std::string> opened;
    bool isAvailable() const override { return true; }
    bool openBrowserURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool openFile(const std::filesystem::path&) override { return false; }
    std::optional<std::filesystem::path> applicationURL(const std::vector<std::string>&) const override { return std::nullopt; }
};

// The first four links are rejected as links. The last two pass that step and fail when the embed
// address is built: "bad%25zz" decodes to "bad%zz", a broken escape, and the final row has no
// embed host.
TEST(YouTubePlayerViewTest, UnusableLinksShowTheirHeadingAndOpenNothing) {
    const struct {
        std::string link;
        VideoHosts hosts;
        const char* heading;
    } cases[] = {
        {"javascript:alert(1)", playerHosts, "Invalid video URL"},
        {"file:///etc/passwd", playerHosts, "Invalid video URL"},
        {"https://www.videos.example/watch", playerHosts, "Invalid video URL"},
        {"", playerHosts, "Invalid video URL"},
        {"https://vid.example/bad%25zz", playerHosts, "Could not construct video URL"},
        {"https://vid.example/ok", {"", "videos.example", "vid.example"}, "Could not construct video URL"},
    };
    for (const auto& c : cases) {
        // Each row gets its own recorder, so an address opened in one row cannot be blamed on
        // another. It is shared because the test still reads it after handing it to the player.
        auto workspace = std::make_shared<RecordingWorkspace>();
        YouTubePlayerView player(c.link, false, false, c.hosts, workspace);
        player.show();
        // The heading and the browser button exclude each other: an unusable link gets only the
        // first, a usable one only the second.
        ASSERT_NE(player.errorHeading(), nullptr) << c.link;
        EXPECT_EQ(player.errorHeading()->text(), QString::fromLatin1(c.heading)) << c.link;
        EXPECT_EQ(player.openButton(), nullptr);
        EXPECT_TRUE(workspace->opened.empty());
    }
}

// The player works with two addresses: the embed address in load(), and the original link, which
// is the one that goes to the browser.
TEST(YouTubePlayerViewTest, AUsableLinkOpensInTheBrowserOnlyWhenAsked) {
    auto workspace = std::make_shared<RecordingWorkspace>();
    YouTubePlayerView player("https://www.videos.example/watch?v=abc", true, true, playerHosts, workspace);
    player.resize(320, 180);
    player.show();
    ASSERT_NE(player.openButton(), nullptr);
    EXPECT_EQ(player.errorHeading(), nullptr);
    EXPECT_EQ(player.load().address,
              "https://embed.example.org/embed/abc?autoplay=1&mute=1&controls=1&rel=0&modestbranding=1");
    EXPECT_TRUE(workspace->opened.empty()) << "nothing opens by itself, autoplay or not";
    QTest::mouseClick(player.openButton(), Qt::LeftButton, {}, player.openButton()->rect().center());
    // Comparing the whole list also shows that one click opens one page.
    EXPECT_EQ(workspace->opened, std::vector<std::string>{"https://www.videos.example/watch?v=abc"});
}

TEST(YouTubePlayerViewPictureTest, RendersBothFaces) {
    QWidget board;
    auto* row = new QHBoxLayout(&board);
    auto workspace = std::make_shared<RecordingWorkspace>();
    // The first host is among playerHosts and gives the button; the second is not and gives the
    // error heading.
    for (const char* link : {"https://vid.example/abc", "https://elsewhere.example/x"}) {
        // The board is the parent and deletes the players, so the plain pointers need no clean-up.
        auto* player = new YouTubePlayerView(link, false, false, playerHosts, workspace, &board);
        player->setFixedSize(320, 180);
        row->addWidget(player);
    }
    board.show();
    QTest::qWait(300);
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/plugin");
    QDir().mkpath(folder);
    ASSERT_TRUE(board.grab().toImage().save(folder + QStringLiteral("/video_player_fallback.png")));
}

}  // namespace
}  // namespace tessaloom
