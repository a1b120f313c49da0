#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"

#include <memory>

#include <QPromise>
#include <QResizeEvent>
#include <QThreadPool>


namespace tessaloom {

TextEffectsPreviewView::TextEffectsPreviewView(QWidget* parent)
    : QWidget(parent), host_(new ImageHostView(this)), watcher_(new QFutureWatcher<std::optional<QImage>>(this)) {
    connect(watcher_, &QFutureWatcherBase::finished, this, [this] { frameRendered(); });
}

// A render still running is waited for (a frame takes at most a few tenths of a second) and its frame
// dropped: left running, it could outlive the application, and drawing text then aborts the process.
TextEffectsPreviewView::~TextEffectsPreviewView() {
    watcher_->disconnect(this);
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
        newerPending_ = true;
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
    QThreadPool::globalInstance()->start([promise, props = props_, size = canvasPixelSize_] {
        promise->addResult(TextEffectsRenderer::render(props, size));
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
