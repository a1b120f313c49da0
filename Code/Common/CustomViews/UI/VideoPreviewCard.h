#pragma once

#include <optional>
#include <string>

#include <QSize>
#include <QUrl>
#include <QWidget>

namespace tessaloom {

class VideoPreviewImageView;

// A plugin card with the plugin's preview (VideoPreviewImageView), whose two flags it owns: whether
// the pointer is over the card and whether the video pop-over is open. Leaving the card closes the
// pop-over; a left click on the card that no child takes is the card's own click (cardClicked), and so
// are Return and Space while the card has the keyboard (it is a stop of Tab). The
// catalog's cards and the library's card share it; each lays the preview out itself.
class VideoPreviewCard : public QWidget {
public:
    ~VideoPreviewCard() override;

    // Made at the first layout, and again when its inputs change.
    VideoPreviewImageView* preview() const { return preview_; }
    bool isHovering() const { return isHovering_; }
    bool showsVideoPopover() const { return showVideoPopover_; }
    // Sets the flag as the preview does; the pop-over follows at the preview's next refresh.
    void setShowVideoPopover(bool shown) { setPopoverFlag(shown); }

protected:
    // What the preview is made from; a change makes a new one. An empty video link is no video.
    struct PreviewInputs {
        std::optional<QUrl> imageURL;
        std::string videoURL;
        std::string pluginName;
        QSize size;
        double cornerRadius = 20;
        bool usePopoverVideo = false;
        friend bool operator==(const PreviewInputs&, const PreviewInputs&) = default;
    };

    explicit VideoPreviewCard(QWidget* parent = nullptr);

    // The preview for `inputs`: the one shown when they did not change, else a new one (true in
    // `made`, for the caller to name it). The old one's open pop-over goes with it, and so does the flag.
    VideoPreviewImageView* updatePreview(const PreviewInputs& inputs, bool* made = nullptr);
    // Not hovered, no pop-over: a card given another plugin starts afresh.
    void resetPointerState();

    virtual void cardClicked() = 0;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPopoverFlag(bool shown);

    VideoPreviewImageView* preview_ = nullptr;
    std::optional<PreviewInputs> previewInputs_;
    bool isHovering_ = false;
    bool showVideoPopover_ = false;
};

}  // namespace tessaloom
