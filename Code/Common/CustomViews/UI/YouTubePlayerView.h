#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "Code/Common/CustomViews/VideoLinks.h"

class QLabel;
class QVBoxLayout;

namespace platform {
class Workspace;
}

namespace tessaloom {

class StyledButton;

// One video link of a plugin. Everything is decided once, at creation: new inputs need a new view.
//
// With an embedded browser installed (installEngine; the desktop application installs its Qt WebEngine
// player at start-up) the view holds that player, which loads the embed address, or the error page for
// an unusable link. Without one, and once the player gave up after repeated failures, the view is a
// dark poster: for a usable link a button that opens the link in the desktop's browser (which opens only
// http and https addresses), for an unusable one the error heading ("Invalid video URL" or "Could not
// construct video URL").
class YouTubePlayerView : public QWidget {
public:
    // What the embedded browser gets from the view.
    struct EngineRequest {
        VideoLoad load;  // the address to load, or the error page to show
        bool isMuted = false;
        VideoHosts hosts;
        std::string bundleIdentifier;  // "" when the bundle has none
        std::function<void(const std::string& url)> openInBrowser;
        std::function<void()> gaveUp;  // the page kept failing: the view shows its poster instead
    };
    // Makes the embedded player for one request, as a child of `parent`.
    using Engine = std::function<QWidget*(EngineRequest request, QWidget* parent)>;

    // Installs the embedded browser for every view made afterwards (main thread); an empty function
    // removes it.
    static void installEngine(Engine engine);
    static bool hasEngine();

    YouTubePlayerView(const std::string& videoURL, bool autoplay, bool isMuted, const VideoHosts& hosts,
                      std::shared_ptr<platform::Workspace> workspace, QWidget* parent = nullptr);

    // What a player loads: the embed address, or none with the error page.
    const VideoLoad& load() const { return load_; }
    // The embedded player; null without an engine and after it gave up.
    QWidget* embeddedPlayer() const { return embedded_; }
    // The error heading, shown on the poster only for an unusable link; null otherwise.
    QLabel* errorHeading() const { return error_; }
    // The "open in browser" button on the poster of a usable link; null otherwise.
    StyledButton* openButton() const { return open_; }
    // The line saying the video could not be played, once the embedded player gave up; null otherwise.
    QLabel* failureText() const { return failure_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPoster(bool afterFailure);
    void openInBrowser(const std::string& url);

    std::string link_;
    VideoLoad load_;
    bool unusableLink_ = false;
    std::shared_ptr<platform::Workspace> workspace_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> embedded_;
    QLabel* error_ = nullptr;
    StyledButton* open_ = nullptr;
    QLabel* failure_ = nullptr;
};

}  // namespace tessaloom
