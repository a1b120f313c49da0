// The application's player is the library libtessaloom-web-player.so: its entry refuses another
// version, and the application's on-demand engine finds the library and shows the player it makes
// (here the error page of a bad link, which fetches nothing).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/Player/UI/WebPlayerModule.h"
#include "Tessaloom/WebPlayerOnDemand.h"

namespace tessaloom {
namespace {

TEST(WebPlayerModule, ItsEntryMakesThePlayerAViewShows) {
    void* library = ::dlopen(WEB_PLAYER_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto create = reinterpret_cast<webplayer::Create>(::dlsym(library, webplayer::createSymbol));
    ASSERT_NE(create, nullptr);
    YouTubePlayerView::EngineRequest refused;
    EXPECT_EQ(create(webplayer::interfaceVersion + 1, &refused, nullptr), nullptr) << "another version's library";

    // As the application installs it: the library found where this build put it.
    installWebPlayerOnDemand();
    {
        YouTubePlayerView player("https://www.videos.example/watch", false, false,
                                 VideoHosts{"embed.example.org", "videos.example", "vid.example"}, nullptr);
        player.show();
        auto* view = qobject_cast<QWebEngineView*>(player.embeddedPlayer());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), QStringLiteral("webEngineVideoPlayer"));
        QString html;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                view->page()->toHtml([&html](const QString& text) { html = text; });
                return html.contains(QStringLiteral("Invalid video URL"));
            },
            30000))
            << html.toStdString();
    }
    YouTubePlayerView::installEngine({});
}

}  // namespace
}  // namespace tessaloom
