#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"

#include <QResizeEvent>

namespace tessaloom {

TextEffectsPreviewView::TextEffectsPreviewView(QWidget* parent) : QWidget(parent), host_(new ImageHostView(this)) {}

void TextEffectsPreviewView::resizeEvent(QResizeEvent* event) {
    // The host always covers the whole view, also before the view is first shown.
    host_->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

void TextEffectsPreviewView::setProps(const TextEffectsRenderer::Props& props, QSize canvasPixelSize) {
    props_ = props;
    canvasPixelSize_ = canvasPixelSize;
    host_->setImage(TextEffectsRenderer::render(props, canvasPixelSize));
}

}  // namespace tessaloom
