/*
 * Shows a remote picture in a frame that follows its size. The inner image reports completion to
 * loaded, which stores the size; refit then sets the image's geometry and fixes the frame to
 * sizeHint, and the resize that follows renews the rounded mask.
 */
#include "Modules/PreviewDetails/UI/PreviewPicture.h"

#include <algorithm>

#include <QPainterPath>
#include <QRegion>

#include "Code/Common/UI/WebImage.h"

namespace tessaloom {

PreviewPicture::PreviewPicture(std::optional<QUrl> url, RemoteImageLoader& loader, QWidget* parent)
    : QWidget(parent), image_(nullptr), hasAddress_(url.has_value()) {
    WebImage::Options options;
    options.placeholderMode = ContentMode::fit;
    options.contentMode = ContentMode::fill;
    options.completion = [this](const QImage& image) { loaded(image); };
    image_ = new WebImage(std::move(url), QPixmap(), unaflow::Binding<std::optional<QImage>>::constant(std::nullopt),
                          std::move(options), this, loader);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refit();
    if (!hasAddress_) hide();
}

QSize PreviewPicture::sizeHint() const {
    // A 1000 by 900 picture gives a 1000 by 700 frame, while refit keeps the image itself at 1000
    // by 900, so the lowest 200 rows fall outside.
    if (!picture_.isEmpty()) return {picture_.width(), std::min(picture_.height(), maximumHeight)};
    if (hasAddress_ && image_->isLoading()) return loadingSize;
    return {0, 0};
}

void PreviewPicture::loaded(const QImage& image) {
    // Converts device pixels to logical ones: 800 by 600 at a ratio of 2 becomes 400 by 300.
    picture_ = image.size() / image.devicePixelRatio();
    if (image_ != nullptr) refit();  // null while a cached picture completes inside WebImage's constructor
}

void PreviewPicture::refit() {
    // The picture keeps its own size; only the frame is cut to the maximum height.
    image_->setGeometry(QRect(QPoint(0, 0), picture_.isEmpty() ? sizeHint() : picture_));
    setFixedSize(sizeHint());
    updateGeometry();
}

void PreviewPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (size().isEmpty()) {
        clearMask();
        return;
    }
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

}  // namespace tessaloom
