#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

namespace tessaloom {

// Shows one image, scaled to fit inside the widget with its proportions kept and centred; the rest of
// the widget is left as it is (transparent). Without an image, with a null one, or when the widget or
// the image has no area, it paints nothing. Holds only the last image it was given.
class ImageHostView : public QWidget {
public:
    explicit ImageHostView(QWidget* parent = nullptr);

    const std::optional<QImage>& image() const { return image_; }
    // Stores the image (nothing clears it) and schedules a repaint.
    void setImage(std::optional<QImage> image);

    // Where the image is drawn in a widget of `bounds`: the largest rectangle of the image's
    // proportions that fits, centred. Empty when either has no area.
    static QRectF fittedRect(QSizeF imageSize, QSizeF bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> image_;
};

}  // namespace tessaloom
