#pragma once

#include <optional>

#include <QUrl>
#include <QWidget>

namespace tessaloom {

class RemoteImageLoader;
class WebImage;

// A remote picture at its own size, never scaled: the frame takes the picture's width and its height
// up to `maximumHeight`; a taller picture is cut at the bottom. The frame's corners are rounded. While
// the picture loads the frame shows the kit's busy indicator at a placeholder size, which stays empty
// when the load fails; without an address the frame is hidden and takes no room.
class PreviewPicture : public QWidget {
public:
    static constexpr int maximumHeight = 700;
    static constexpr int cornerRadius = 16;
    static constexpr QSize loadingSize{320, 200};

    PreviewPicture(std::optional<QUrl> url, RemoteImageLoader& loader, QWidget* parent = nullptr);

    WebImage* image() const { return image_; }
    // The picture's own size once loaded; empty before.
    QSize pictureSize() const { return picture_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void loaded(const QImage& image);
    void refit();

    WebImage* image_;
    QSize picture_;
    bool hasAddress_;
};

}  // namespace tessaloom
