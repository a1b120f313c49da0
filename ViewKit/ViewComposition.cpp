#include "ViewKit/ViewComposition.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace basekit {

namespace {

// Holds the content at least as tall as the viewport, so short content is placed by the alignment
// inside the visible area instead of sitting at the top.
class ViewportFiller : public QWidget {
public:
    ViewportFiller(QWidget* content, Qt::Alignment alignment, QScrollArea* area) : viewport_(area->viewport()) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content, 0, alignment);
        viewport_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The viewport is compared as it was given: the scroll area may be half destroyed by the
        // time its viewport's last events arrive.
        if (watched == viewport_ && event->type() == QEvent::Resize) {
            // An explicit minimum replaces the layout's, so the content's own height is kept in it.
            const int content = std::max(layout()->minimumSize().height(), layout()->sizeHint().height());
            setMinimumHeight(std::max(static_cast<QResizeEvent*>(event)->size().height(), content));
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* viewport_;
};

}  // namespace

ScrollEmbed::ScrollEmbed(QWidget* content, Qt::Alignment alignment, QWidget* parent)
    : QScrollArea(parent), content_(content) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(new ViewportFiller(content, alignment, this));
}

ScrollEmbed* embedInScroll(QWidget* content, Qt::Alignment alignment) { return new ScrollEmbed(content, alignment); }

PlainButton::PlainButton(QWidget* content, QWidget* parent) : QAbstractButton(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The label's controls must not take the click for themselves.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
}

QSize PlainButton::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(); }

PlainButton* embedInPlainButton(QWidget* content, std::function<void()> action) {
    auto* button = new PlainButton(content);
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}

QWidget* clickableClearBackground(QWidget* view) {
    view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    view->setAttribute(Qt::WA_NoMousePropagation, true);
    QPalette palette = view->palette();
    QColor clear(Qt::white);
    clear.setAlphaF(1e-8f);
    palette.setColor(QPalette::Window, clear);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    return view;
}

PlaceholderStack::PlaceholderStack(QWidget* view, QWidget* placeholder, bool when, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), view_(view), placeholder_(placeholder), opacity_(new QGraphicsOpacityEffect(placeholder)) {
    // Both in the same grid cell: the placeholder first, so the view is drawn over it.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(placeholder_, 0, 0, alignment);
    layout->addWidget(view_, 0, 0, alignment);
    placeholder_->setGraphicsEffect(opacity_);
    setShowsPlaceholder(when);
}

void PlaceholderStack::setShowsPlaceholder(bool when) { opacity_->setOpacity(when ? 1.0 : 0.0); }

bool PlaceholderStack::showsPlaceholder() const { return opacity_->opacity() > 0.0; }

QWidget* frame(QWidget* view, QSize size, Qt::Alignment alignment) {
    auto* box = new QWidget;
    box->setFixedSize(size);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 0, alignment);
    return box;
}

QWidget* frame(QWidget* view, int side, Qt::Alignment alignment) { return frame(view, QSize(side, side), alignment); }

QWidget* padding(QWidget* view, const EdgeInsets& insets) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    const auto px = [](double value) { return static_cast<int>(std::lround(value)); };
    // Leading is the left side unless the layout runs right to left.
    const bool rightToLeft = box->layoutDirection() == Qt::RightToLeft;
    layout->setContentsMargins(px(rightToLeft ? insets.trailing : insets.leading), px(insets.top),
                               px(rightToLeft ? insets.leading : insets.trailing), px(insets.bottom));
    layout->addWidget(view);
    return box;
}

QWidget* fixedWidth(QWidget* view) {
    view->setSizePolicy(QSizePolicy::Fixed, view->sizePolicy().verticalPolicy());
    return view;
}

QWidget* fixedHeight(QWidget* view) {
    view->setSizePolicy(view->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    return view;
}

ImageView::ImageView(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {}

ImageView* ImageView::aspectFit() {
    fit_ = Fit::fit;
    update();
    return this;
}

ImageView* ImageView::aspectFill() {
    fit_ = Fit::fill;
    update();
    return this;
}

ImageView* ImageView::original() {
    tint_.reset();
    update();
    return this;
}

ImageView* ImageView::tinted(QColor tint) {
    tint_ = tint;
    update();
    return this;
}

QRectF ImageView::targetRect(const QRectF& bounds) const {
    if (image_.isNull() || bounds.isEmpty()) return {};
    const QSizeF size = QSizeF(image_.size()).scaled(bounds.size(), fit_ == Fit::fit ? Qt::KeepAspectRatio
                                                                                     : Qt::KeepAspectRatioByExpanding);
    return QRectF(bounds.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void ImageView::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    QImage drawn = image_;
    if (tint_) {
        // The template rendering: the image's alpha as a mask, filled with the tint.
        drawn = image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter mask(&drawn);
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mask.fillRect(drawn.rect(), *tint_);
    }
    painter.drawImage(targetRect(QRectF(rect())), drawn);
}

QToolButton* imageButton(const QImage& image, std::function<void()> action) {
    auto* button = new QToolButton;
    const QPixmap pixmap = QPixmap::fromImage(image);
    QIcon icon;
    // The same pixmap for every mode, so the style never greys or highlights the image's colours.
    for (auto mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) icon.addPixmap(pixmap, mode);
    button->setIcon(icon);
    button->setIconSize(image.size());
    button->setAutoRaise(true);
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}

}  // namespace basekit
