#pragma once

#include <QSize>
#include <QWidget>

#include "Code/Common/UI/ImageHostView.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"

namespace tessaloom {

// Shows one rendered title frame, scaled to fit and centred; outside the frame the widget stays
// transparent, so the screen's canvas shows through. Every update renders the whole frame again,
// synchronously; a frame that cannot be rendered shows nothing.
class TextEffectsPreviewView : public QWidget {
public:
    using ImageHostView = tessaloom::ImageHostView;

    explicit TextEffectsPreviewView(QWidget* parent = nullptr);

    // `canvasPixelSize` is the frame the renderer draws: 3840 x 2160, or 2160 x 3840 upright.
    void setProps(const TextEffectsRenderer::Props& props, QSize canvasPixelSize);

    const TextEffectsRenderer::Props& props() const { return props_; }
    QSize canvasPixelSize() const { return canvasPixelSize_; }
    ImageHostView* imageHost() const { return host_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TextEffectsRenderer::Props props_;
    QSize canvasPixelSize_;
    ImageHostView* host_;
};

}  // namespace tessaloom
