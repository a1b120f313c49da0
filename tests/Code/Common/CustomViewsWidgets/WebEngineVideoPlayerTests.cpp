// The player on Qt WebEngine, offscreen, with an observer that records and blocks every request, so no
// page is ever fetched: the error page of a bad link, the headers of the player's own request (with and
// without a bundle identifier), no reload for an ordinary failure, and a renderer that keeps ending
// makes the player give up after three reloads and show its poster. A PNG of the error page under
// <build>/tests/Code/Common/CustomViewsWidgets/plugin/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInfo>

#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/Player/UI/WebEngineVideoPlayer.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/BundleInfo.h"

// The browser engine is a prebuilt library: its sized deletes do not match what the sanitizer
// expects, and it keeps allocations for the life of the process. Neither is this program's fault.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

namespace tessaloom {
namespace {

const VideoHosts engineHosts{"embed.example.org", "videos.example", "vid.example"};

struct Request {
    QUrl url;
    bool mainFrame = false;
    std::vector<std::pair<std::string, std::string>> headers;
};

class WebEngineVideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        installWebEngineVideoPlayer([this](QWebEngineUrlRequestInfo& info, const auto& headers) {
            requests.push_back({info.requestUrl(),
                                info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame, headers});
            // CI fetches nothing; the error page is text in the request itself and goes through.
            if (info.requestUrl().scheme() != QStringLiteral("data")) info.block(true);
        });
    }
    void TearDown() override {
        YouTubePlayerView::installEngine({});
        platform::BundleInfo::resetMain();
    }

    // Waits for the player's first load to end (blocked or shown); a safety net, not a measurement.
    static bool settled(QWebEngineView* view) {
        bool done = false;
        QObject::connect(view->page(), &QWebEnginePage::loadFinished, view, [&done](bool) { done = true; });
        return QTest::qWaitFor([&] { return done; }, 30000);
    }

    std::vector<Request> requests;
};

TEST_F(WebEngineVideoPlayerTest, ABadLinkShowsTheErrorPageAndFetchesNothing) {
    YouTubePlayerView player("https://www.videos.example/watch", false, false, engineHosts, nullptr);
    player.resize(320, 180);
    player.show();
    auto* view = qobject_cast<QWebEngineView*>(player.embeddedPlayer());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    QString html;
    view->page()->toHtml([&html](const QString& text) { html = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !html.isEmpty(); }, 30000));
    EXPECT_TRUE(html.contains(QStringLiteral("<h3>Invalid video URL</h3>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(
        "body{background:black;color:white;text-align:center;margin-top:40%;font-family:sans-serif;}")));
    for (const Request& request : requests) {
        EXPECT_NE(request.url.scheme(), QStringLiteral("https")) << request.url.toString().toStdString();
    }
    QTest::qWait(300);
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/plugin");
    QDir().mkpath(folder);
    ASSERT_TRUE(player.grab().toImage().save(folder + QStringLiteral("/video_player_error_page.png")));
}

TEST_F(WebEngineVideoPlayerTest, TheOwnRequestCarriesItsHeadersAndAnOrdinaryFailureKeepsThePage) {
    const struct {
        std::string bundleIdentifier;
        std::vector<std::pair<std::string, std::string>> headers;
    } cases[] = {
        {"com.norlith.Tessaloom",
         {{"Referer", "com.norlith.Tessaloom"}, {"Referrer-Policy", "strict-origin-when-cross-origin"}}},
        {"", {{"Referrer-Policy", "strict-origin-when-cross-origin"}}},
    };
    for (const auto& c : cases) {
        platform::InfoValue::Dictionary entries;
        if (!c.bundleIdentifier.empty()) {
            entries.emplace_back(std::string(platform::BundleInfo::identifierKey), platform::InfoValue(c.bundleIdentifier));
        }
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
        requests.clear();
        YouTubePlayerView player("https://vid.example/abc", true, true, engineHosts, nullptr);
        player.show();
        auto* view = qobject_cast<QWebEngineView*>(player.embeddedPlayer());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->page()->isAudioMuted());
        ASSERT_TRUE(settled(view));
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.front().url.toString(),
                  QStringLiteral("https://embed.example.org/embed/abc?autoplay=1&mute=1&controls=1&rel=0&modestbranding=1"));
        EXPECT_TRUE(requests.front().mainFrame);
        EXPECT_EQ(requests.front().headers, c.headers) << c.bundleIdentifier;
        // Blocked is a failure without "153": no reload, the player stays.
        QTest::qWait(200);
        EXPECT_EQ(requests.size(), 1u);
        EXPECT_EQ(player.embeddedPlayer(), view);
    }
}

TEST_F(WebEngineVideoPlayerTest, ARendererThatKeepsEndingReloadsThreeTimesThenShowsThePoster) {
    YouTubePlayerView player("https://vid.example/abc", false, false, engineHosts, nullptr);
    player.resize(320, 180);
    player.show();
    auto* view = dynamic_cast<WebEngineVideoPlayer*>(player.embeddedPlayer());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(settled(view));
    for (int ended = 1; ended <= 3; ++ended) {
        const std::size_t before = requests.size();
        emit view->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() > before; }, 30000)) << "reload " << ended;
        EXPECT_EQ(view->reloadsInARow(), ended);
    }
    emit view->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.embeddedPlayer() == nullptr; }, 30000));
    ASSERT_NE(player.failureText(), nullptr);
    ASSERT_NE(player.openButton(), nullptr);
    EXPECT_TRUE(player.openButton()->isVisible());
}

}  // namespace
}  // namespace tessaloom
