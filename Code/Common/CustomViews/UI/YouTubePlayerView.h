#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "Code/Common/CustomViews/VideoLinks.h"

class QLabel;

namespace platform {
class Workspace;
}

namespace tessaloom {

class StyledButton;

// One video link of a plugin. This build has no embedded browser, so a usable link shows a dark
// poster with a button that opens the link in the desktop's browser (which opens only http and
// https addresses); an unusable link shows the error heading instead ("Invalid video URL" or "Could
// not construct video URL"). Everything is decided once, at creation: new inputs need a new view.
class YouTubePlayerView : public QWidget {
public:
    YouTubePlayerView(const std::string& videoURL, bool autoplay, bool isMuted, const VideoHosts& hosts,
                      std::shared_ptr<platform::Workspace> workspace, QWidget* parent = nullptr);

    // What a player would load: the embed address, or none with the error page.
    const VideoLoad& load() const { return load_; }
    // The error heading, shown only for an unusable link; null otherwise.
    QLabel* errorHeading() const { return error_; }
    // The "open in browser" button, present only for a usable link; null otherwise.
    StyledButton* openButton() const { return open_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string link_;
    VideoLoad load_;
    std::shared_ptr<platform::Workspace> workspace_;
    QLabel* error_ = nullptr;
    StyledButton* open_ = nullptr;
};

}  // namespace tessaloom
