#include "Code/Common/UI/SizeReader.h"

#include <utility>

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tessaloom {

SizeReader::SizeReader(QWidget* widget, Callback onChange)
    : QObject(widget), widget_(widget), onChange_(std::move(onChange)) {
    if (widget == nullptr) return;
    widget->installEventFilter(this);
    // Already on screen: no show event will come, so the first report is made here, though not from
    // inside the constructor, where the caller does not yet hold the reader.
    if (widget->isVisible()) {
        QTimer::singleShot(0, this, [this] {
            if (!lastReported_ && widget_ && widget_->isVisible()) report(widget_->size());
        });
    }
}

bool SizeReader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && widget_ != nullptr) {
        if (event->type() == QEvent::Show && !lastReported_) {
            report(widget_->size());
        } else if (event->type() == QEvent::Resize && lastReported_ && widget_->size() != *lastReported_) {
            report(widget_->size());
        }
    }
    // Never passes the event on to the base class: the report may have deleted this reader.
    return false;
}

void SizeReader::report(QSize size) {
    const bool first = !lastReported_.has_value();
    lastReported_ = size;
    // Last: the callback may delete this reader or its widget.
    if (onChange_) onChange_(size, first);
}

SizeReader* readSize(QWidget* widget, std::function<void(QSize size)> onChange) {
    return new SizeReader(widget, [onChange = std::move(onChange)](QSize size, bool) {
        if (onChange) onChange(size);
    });
}

SizeReader* readSizeWithPhase(QWidget* widget, std::function<void(QSize size, bool firstReport)> onChange) {
    return new SizeReader(widget, std::move(onChange));
}

}  // namespace tessaloom
