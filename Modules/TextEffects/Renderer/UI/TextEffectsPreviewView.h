#pragma once

#include <memory>
#include <optional>
#include <stop_token>

#include <QFutureWatcher>
#include <QImage>
#include <QSize>
#include <QWidget>

#include "Code/Common/UI/ImageHostView.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"

namespace tessaloom {

// Shows one rendered title frame, scaled to fit and centred; outside the frame the widget stays
// transparent, so the screen's canvas shows through. A full frame with every effect takes far longer
// than a slider step, so frames are rendered on a worker thread, one at a time: an update that arrives
// meanwhile stops the render under way, and of the updates only the newest is rendered next. Until a
// frame is ready the last one stays; a frame that cannot be rendered shows nothing. The view keeps one
// renderer, so a change of colour does not lay out and blur the text again. Main thread only.
class TextEffectsPreviewView : public QWidget {
public:
    using ImageHostView = tessaloom::ImageHostView;

    explicit TextEffectsPreviewView(QWidget* parent = nullptr);
    ~TextEffectsPreviewView() override;

    // `canvasPixelSize` is the frame the renderer draws: 3840 x 2160, or 2160 x 3840 upright.
    void setProps(const TextEffectsRenderer::Props& props, QSize canvasPixelSize);

    const TextEffectsRenderer::Props& props() const { return props_; }
    QSize canvasPixelSize() const { return canvasPixelSize_; }
    ImageHostView* imageHost() const { return host_; }
    // Whether a frame is being rendered or waits to be: the shown one is not the newest yet.
    bool isRendering() const { return rendering_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startRender();
    void frameRendered();

    TextEffectsRenderer::Props props_;
    QSize canvasPixelSize_;
    // Used by one render at a time, on the pool's thread; the destructor waits for the last one.
    std::unique_ptr<TextEffectsRenderer> renderer_;
    ImageHostView* host_;
    QFutureWatcher<std::optional<QImage>>* watcher_;
    std::stop_source renderStop_;  // of the render under way
    bool rendering_ = false;
    bool newerPending_ = false;
};

}  // namespace tessaloom
