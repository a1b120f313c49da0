/*
 * Loads a picture from a URL and paints it, with a spinner on top while the load runs. start()
 * drops the previous ticket and asks the loader; loaded() then stores the picture, starts a movie
 * for animated data, fills the binding if it is empty and runs the completion. Painting falls back
 * from the loaded picture to the one in the binding, then to the placeholder. Both the size hints
 * and the painting depend on this state, so a change calls updateGeometry() as well as update().
 */
#include "Code/Common/UI/WebImage.h"

#include <QMovie>
#include <QPainter>
#include <QVariantAnimation>

namespace tessaloom {

namespace {

QRectF placed(QSizeF content, const QRectF& area, ContentMode mode) {
    if (content.isEmpty()) {
        return area;
    }
    // Centres the scaled content on the area. For 400x200 content in a 100x100 area, fit gives
    // 100x50 at y 25, while the other mode gives 200x100 at x -50 and relies on the painter's clip
    // to cut the overhang.
    content.scale(area.size(), mode == ContentMode::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    return {area.center().x() - content.width() / 2, area.center().y() - content.height() / 2, content.width(),
            content.height()};
}

}  // namespace

WebImage::WebImage(std::optional<QUrl> url, QPixmap placeholder, unaflow::Binding<std::optional<QImage>> assignTo,
                   Options options, QWidget* parent, RemoteImageLoader& loader)
    : QWidget(parent),
      url_(std::move(url)),
      placeholder_(std::move(placeholder)),
      assignTo_(std::move(assignTo)),
      options_(std::move(options)),
      loader_(loader) {
    setObjectName(QStringLiteral("webImage"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    start();
}

WebImage::~WebImage() {
    ticket_.reset();  // no completion into a view that is gone
    delete movie_;    // before the buffer it plays from
    movie_ = nullptr;
}

void WebImage::setUrl(std::optional<QUrl> url) {
    url_ = std::move(url);
    // The binding is left alone, so a picture it holds is painted until the new one arrives.
    image_ = QImage();
    delete movie_;
    movie_ = nullptr;
    start();
    updateGeometry();
    update();
}

QImage WebImage::image() const {
    return movie_ ? movie_->currentImage() : image_;
}

void WebImage::start() {
    ticket_.reset();
    if (!url_ || url_->isEmpty()) {
        setBusy(false);
        return;
    }
    setBusy(true);
    // A picture from the memory cache completes inside load(), before there is a ticket to keep.
    completedInline_ = false;
    startingLoad_ = true;
    auto ticket = loader_.load(*url_, [this](std::optional<LoadedImage> result) {
        if (startingLoad_) {
            completedInline_ = true;
        }
        loaded(std::move(result));
    });
    startingLoad_ = false;
    // When the callback has already run inside load(), loaded() has reset ticket_; storing the
    // ticket now would leave one for a finished load.
    if (!completedInline_) {
        ticket_ = std::move(ticket);
    }
}

void WebImage::loaded(std::optional<LoadedImage> result) {
    ticket_.reset();
    setBusy(false);
    // A failed load leaves the binding untouched and does not run the completion; the fallback
    // picture stays.
    if (!result) {
        return;
    }
    image_ = result->image;
    // The old movie reads from movieData_, so it goes before the buffer is refilled.
    delete movie_;
    movie_ = nullptr;
    if (result->animated) {
        // QBuffer ignores setData() while open, so a second animated picture needs the close
        // first.
        movieData_.close();
        movieData_.setData(result->data);
        movieData_.open(QIODevice::ReadOnly);
        movie_ = new QMovie(&movieData_, QByteArray(), this);
        connect(movie_, &QMovie::frameChanged, this, [this] { update(); });
        movie_->start();
    }
    // Only an empty binding is filled, so a picture already there is never replaced from here.
    if (!assignTo_.get()) {
        assignTo_.set(result->image);
    }
    if (options_.completion) {
        options_.completion(result->image);
    }
    updateGeometry();
    update();
}

void WebImage::setBusy(bool busy) {
    if (!busy) {
        if (spinner_) {
            spinner_->stop();
            delete spinner_.data();
        }
        return;
    }
    if (spinner_) {
        return;
    }
    auto* spin = new QVariantAnimation(this);
    spin->setStartValue(0);
    spin->setEndValue(360);
    spin->setDuration(900);
    spin->setLoopCount(-1);
    connect(spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& angle) {
        spinAngle_ = angle.toInt();
        update();
    });
    spinner_ = spin;
    spin->start();
}

// Follows the order of paintEvent(), so the layout matches the picture shown. An animated picture
// is measured by its still image_, which keeps the size steady between frames.
QSize WebImage::contentSize() const {
    if (!image_.isNull()) {
        return image_.size() / image_.devicePixelRatio();
    }
    if (const auto held = assignTo_.get(); held && !held->isNull()) {
        return held->size();
    }
    return placeholder_.deviceIndependentSize().toSize();
}

QSize WebImage::sizeHint() const {
    const QSize content = contentSize();
    return content.isEmpty() ? QSize(100, 100) : content;
}

int WebImage::heightForWidth(int width) const {
    const QSize content = contentSize();
    if (content.isEmpty() || content.width() == 0) {
        return width;
    }
    // Keeps the content's proportions: 400x300 content at width 200 gives 200 * 300 / 400 = 150.
    // The product is taken in 64 bits so that large sizes cannot overflow an int.
    return static_cast<int>(static_cast<qint64>(width) * content.height() / content.width());
}

void WebImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    const QImage shown = image();
    if (!shown.isNull()) {
        painter.drawImage(placed(shown.size(), rect(), options_.contentMode), shown);
    } else if (const auto held = assignTo_.get(); held && !held->isNull()) {
        painter.drawImage(placed(held->size(), rect(), options_.placeholderMode), *held);
    } else if (!placeholder_.isNull()) {
        painter.drawPixmap(placed(placeholder_.deviceIndependentSize(), rect(), options_.placeholderMode), placeholder_,
                           placeholder_.rect());
    }
    if (isLoading()) {
        painter.setRenderHint(QPainter::Antialiasing);
        // At most 20 pixels, and half the shorter side in small views: a 30-pixel view gets a ring
        // of 15.
        const double side = std::min(20.0, std::min(width(), height()) * 0.5);
        const QRectF ring(rect().center().x() - side / 2, rect().center().y() - side / 2, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(ring.adjusted(-6, -6, 6, 6));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 60), 2.5));
        painter.drawEllipse(ring);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the negated start
        // turns the 100-degree arc clockwise.
        painter.drawArc(ring, -spinAngle_ * 16, 100 * 16);
    }
}

}  // namespace tessaloom
