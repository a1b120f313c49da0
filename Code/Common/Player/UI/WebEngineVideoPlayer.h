#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QTimer>
#include <QWebEngineView>

#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/CustomViews/VideoPlayerRules.h"

class QWebEngineProfile;
class QWebEngineUrlRequestInfo;

namespace tessaloom {

// Sees every request a player's page makes, after the player set its headers on it (`headers`: what
// it set, empty for requests other than the player's own page). Tests record and block requests here.
using VideoRequestObserver =
    std::function<void(QWebEngineUrlRequestInfo& info, const std::vector<std::pair<std::string, std::string>>& headers)>;

// Makes YouTubePlayerView embed the Qt WebEngine player from now on (main thread, after the
// application object exists).
void installWebEngineVideoPlayer(VideoRequestObserver observer = {});

// The embedded player: a private, off-the-record browser profile of its own (nothing the page stores
// outlives the player), playback without a click, muted when asked. It loads once, at creation: the
// embed address with its headers and a 60 s time-out, or the error page as text with no base address.
// A failed load whose description holds "153" and an ended renderer reload the page, at most three
// times in a row; then the player gives up and its owner shows the poster. The page stays on the embed
// host: a link the user follows elsewhere opens in the desktop's browser.
class WebEngineVideoPlayer : public QWebEngineView {
public:
    WebEngineVideoPlayer(YouTubePlayerView::EngineRequest request, VideoRequestObserver observer,
                         QWidget* parent = nullptr);
    ~WebEngineVideoPlayer() override;

    QWebEngineProfile* profile() const { return profile_; }
    int reloadsInARow() const { return budget_.reloadsInARow(); }

private:
    class Page;
    class Interceptor;

    void react(VideoReloadBudget::Decision decision);
    void loadOwnPage();

    YouTubePlayerView::EngineRequest request_;
    QUrl address_;
    QWebEngineProfile* profile_ = nullptr;
    Interceptor* interceptor_ = nullptr;
    Page* page_ = nullptr;
    VideoReloadBudget budget_;
    QTimer timeout_;
};

}  // namespace tessaloom
