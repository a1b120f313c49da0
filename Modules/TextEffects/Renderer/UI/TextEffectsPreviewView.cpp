#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"

#include <memory>

#include <QPromise>
#include <QResizeEvent>
#include <QThreadPool>


namespace tessaloom {

TextEffectsPreviewView::TextEffectsPreviewView(QWidget* parent)
    : QWidget(parent),
      renderer_(std::make_unique<TextEffectsRenderer>()),
      host_(new ImageHostView(this)),
      watcher_(new QFutureWatcher<std::optional<QImage>>(this)) {
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] { frameRendered(); });
}

// A render still running is stopped, waited for (it stops at its next step) and its frame dropped: left running, it could outlive the application, and drawing text then aborts the process.
TextEffectsPreviewView::~TextEffectsPreviewView() {
    watcher_->disconnect(this);
    renderStop_.request_stop();
    watcher_->waitForFinished();
}

void TextEffectsPreviewView::resizeEvent(QResizeEvent* event) {
    // The host always covers the whole view, also before the view is first shown.
    host_->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

void TextEffectsPreviewView::setProps(const TextEffectsRenderer::Props& props, QSize canvasPixelSize) {
    props_ = props;
    canvasPixelSize_ = canvasPixelSize;
    if (rendering_) {
        // The frame under way is out of date: it stops at its next step, and the newest follows.
        newerPending_ = true;
        renderStop_.request_stop();
        return;
    }
    startRender();
}

void TextEffectsPreviewView::startRender() {
    rendering_ = true;
    newerPending_ = false;
    // The task holds copies only; the promise is shared because task bodies must be copyable. Qt's
    // thread pool rather than the application's task pool: text drawing fills a font cache per thread,
    // which Qt frees only when one of its own threads ends.
    auto promise = std::make_shared<QPromise<std::optional<QImage>>>();
    watcher_->setFuture(promise->future());
    promise->start();
    renderStop_ = std::stop_source();
    QThreadPool::globalInstance()->start([promise, renderer = renderer_.get(), props = props_, size = canvasPixelSize_,
                                          stop = renderStop_.get_token()] {
        promise->addResult(renderer->render(props, size, stop));
        promise->finish();
    });
}

void TextEffectsPreviewView::frameRendered() {
    const auto future = watcher_->future();
    if (newerPending_) {
        // This frame is already out of date: render the newest props instead of showing it.
        startRender();
        return;
    }
    rendering_ = false;
    host_->setImage(future.resultCount() > 0 ? future.result() : std::nullopt);
}

}  // namespace tessaloom
