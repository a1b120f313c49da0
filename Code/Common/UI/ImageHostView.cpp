#include "Code/Common/UI/ImageHostView.h"

#include <algorithm>
#include <utility>

#include <QPainter>

namespace tessaloom {

ImageHostView::ImageHostView(QWidget* parent) : QWidget(parent) {}

void ImageHostView::setImage(std::optional<QImage> image) {
    image_ = std::move(image);
    update();
}

QRectF ImageHostView::fittedRect(QSizeF imageSize, QSizeF bounds) {
    if (!(imageSize.width() > 0 && imageSize.height() > 0 && bounds.width() > 0 && bounds.height() > 0)) {
        return {};
    }
    const qreal scale = std::min(bounds.width() / imageSize.width(), bounds.height() / imageSize.height());
    const QSizeF drawn = imageSize * scale;
    return {QPointF((bounds.width() - drawn.width()) * 0.5, (bounds.height() - drawn.height()) * 0.5), drawn};
}

void ImageHostView::paintEvent(QPaintEvent*) {
    if (!image_ || image_->isNull()) return;
    // The image's size in pixels, as the renderer made it: a high-resolution frame is not shrunk by its
    // device pixel ratio before fitting.
    const QRectF target = fittedRect(QSizeF(image_->size()), QSizeF(size()));
    if (target.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // One draw of the whole image into the rectangle: scaled, never tiled. Qt's origin is already the
    // top left, so the frame shows the way up it was rendered.
    painter.drawImage(target, *image_, QRectF(image_->rect()));
}

}  // namespace tessaloom
