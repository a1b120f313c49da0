#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/CustomViews/VideoLinks.h"
#include "UnaflowCore/store/Binding.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace platform {
class Workspace;
}

namespace tessaloom {

class RemoteImageLoader;
class WebImage;

// A plugin's picture with its video. The caller lays its own overlay over the picture's top-leading
// corner and owns both flags: whether the video pop-over is open and whether the pointer is over its
// card. After changing either flag itself the caller calls refresh().
//
// Inline mode: a muted, autoplaying player lies over the picture (where an embedded browser is
// installed; without one the picture stays the poster); the picture is dimmed to 0.3 while the pop-over
// flag is set. Pop-over mode: a click on the picture opens or closes a pop-over with a
// 320 × 180 muted player (made anew at every opening, so the video starts again); a play badge fades in
// over 0.2 s while the pointer is over the card and never takes clicks. Without a video (no link or an
// empty one) there is the picture alone: no badge, no player, and clicks do nothing. A player exists
// only while the view is shown; closing the pop-over (by a click outside it too) removes its player.
class VideoPreviewImageView : public QWidget {
public:
    struct Inputs {
        std::optional<QUrl> imageURL;
        std::optional<std::string> videoURL;
        std::string pluginName;  // not shown
        int frameWidth = 0;
        int frameHeight = 0;
        double cornerRadius = 0;
        bool usePopoverVideo = false;
    };
    // The caller's overlay, made once as a child of the picture's frame.
    using Overlay = std::function<QWidget*(QWidget* parent)>;

    static constexpr QSize popoverPlayerSize{320, 180};
    static constexpr int popoverPadding = 12;
    static constexpr int popoverWidth = 344;
    static constexpr int badgeAnimationMs = 200;

    VideoPreviewImageView(Inputs inputs, Overlay overlay, unaflow::Binding<bool> showVideoPopover,
                          unaflow::Binding<bool> isHovering, VideoHosts hosts,
                          std::shared_ptr<platform::Workspace> workspace, QWidget* parent = nullptr);
    VideoPreviewImageView(Inputs inputs, Overlay overlay, unaflow::Binding<bool> showVideoPopover,
                          unaflow::Binding<bool> isHovering, VideoHosts hosts,
                          std::shared_ptr<platform::Workspace> workspace, QWidget* parent, RemoteImageLoader& loader);
    ~VideoPreviewImageView() override;

    // Reads both flags again: opens or closes the pop-over, dims the picture, fades the badge.
    void refresh();

    bool hasVideo() const { return inputs_.videoURL && !inputs_.videoURL->empty(); }
    WebImage* picture() const { return picture_; }
    QWidget* overlay() const { return overlay_; }
    // The picture's opacity now: 0.3 or 1.
    double pictureOpacity() const;
    // Null outside pop-over mode with a video.
    QWidget* playBadge() const { return badge_; }
    double badgeOpacity() const;
    // The inline player; null unless shown in inline mode with a video.
    YouTubePlayerView* inlinePlayer() const { return inlinePlayer_; }
    // The open pop-over window and its player; null while closed.
    QWidget* popover() const { return popover_; }
    YouTubePlayerView* popoverPlayer() const { return popoverPlayer_; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openPopover();
    void closePopover();
    void makeInlinePlayer();

    Inputs inputs_;
    unaflow::Binding<bool> showVideoPopover_;
    unaflow::Binding<bool> isHovering_;
    VideoHosts hosts_;
    std::shared_ptr<platform::Workspace> workspace_;
    WebImage* picture_ = nullptr;
    QGraphicsOpacityEffect* pictureOpacity_ = nullptr;
    QWidget* overlay_ = nullptr;
    QWidget* badge_ = nullptr;
    QGraphicsOpacityEffect* badgeOpacity_ = nullptr;
    QPropertyAnimation* badgeFade_ = nullptr;
    QPointer<YouTubePlayerView> inlinePlayer_;
    QPointer<QWidget> popover_;
    QPointer<YouTubePlayerView> popoverPlayer_;
    bool closingPopover_ = false;
};

}  // namespace tessaloom
