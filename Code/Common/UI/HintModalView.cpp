/*
 * Builds a hint's content once, in the constructor: each part present in the HintInfo becomes a
 * child of one vertical column. The close cross stays outside that layout, so every resize has to
 * put it back in the corner and above its siblings. A click on the cross runs the stored dismiss
 * callback; the view does not close or hide itself.
 */
#include "Code/Common/UI/HintModalView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitGlyphs.h"
#include "Code/Common/UI/MarkdownView.h"
#include "Code/Common/UI/StyledButton.h"

namespace tessaloom {

namespace {

// A picture that takes the width it is given and keeps its aspect ratio.
class AspectImage : public QLabel {
public:
    // The pixmap is kept here and not handed to QLabel, because paintEvent scales it to the
    // current width itself.
    explicit AspectImage(QPixmap pixmap, QWidget* parent) : QLabel(parent), pixmap_(std::move(pixmap)) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // An explicit minimum takes the place of the label's own minimum hint, so a narrow column
        // can shrink the picture.
        setMinimumWidth(1);
    }
    bool hasHeightForWidth() const override { return !pixmap_.isNull(); }
    int heightForWidth(int width) const override {
        if (pixmap_.isNull() || pixmap_.width() == 0) return 0;
        // Integer division rounds down: a 240 x 135 pixmap at width 300 gives 300 * 135 / 240 =
        // 168. Both sides are in device pixels, so the pixel ratio cancels out.
        return width * pixmap_.height() / pixmap_.width();
    }
    // Layouts count in logical pixels: a 480 x 270 pixmap with ratio 2 hints 240 x 135.
    QSize sizeHint() const override { return pixmap_.isNull() ? QSize() : pixmap_.size() / pixmap_.devicePixelRatio(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int height = heightForWidth(width());
        // Spare height is split evenly above and below; if the widget is too short, the offset
        // turns negative and both edges are cropped alike.
        painter.drawPixmap(QRect(0, (this->height() - height) / 2, width(), height), pixmap_);
    }

private:
    QPixmap pixmap_;
};

}  // namespace

QWidget* makeSheetCloseButton(std::function<void()> action, QWidget* parent) {
    auto* button = new StyledButton(PlainButtonStyle{}, QString(), parent);
    button->setImage([](QSize size, std::optional<QColor> tint) { return kitGlyph("iconCross", size, tint); }, QSize(12, 12));
    button->setExtraPadding(QMargins(12, 12, 12, 12));
    button->setAction(std::move(action));
    // The button sits in no layout, so it must get its size here; HintModalView reads its width to
    // place it.
    button->resize(button->sizeHint());
    return button;
}

HintModalView::HintModalView(HintInfo info, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), info_(std::move(info)), dismiss_(std::move(dismiss)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    const int width = int(info_.width);
    if (info_.title) {
        auto* title = new QLabel(QString::fromStdString(*info_.title), this);
        title->setObjectName(QStringLiteral("hintTitle"));
        title->setFont(Font::title3());
        title->setWordWrap(true);
        title->setAlignment(Qt::AlignHCenter);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        title->setPalette(palette);
        column->addWidget(title, 0, Qt::AlignHCenter);
    }
    if (info_.description) {
        auto* description = new MarkdownView(*info_.description, {hintMarkdownTextStyle(16), Qt::white, Qt::AlignHCenter, width}, this);
        description->setObjectName(QStringLiteral("hintDescription"));
        column->addWidget(description, 0, Qt::AlignHCenter);
    }
    if (info_.footnote) {
        auto* footnote = new MarkdownView(*info_.footnote, {hintMarkdownTextStyle(12), Qt::white, Qt::AlignLeft, width}, this);
        footnote->setObjectName(QStringLiteral("hintFootnote"));
        column->addWidget(footnote, 0, Qt::AlignHCenter);
    }
    if (info_.image) {
        auto* image = new AspectImage(kitGlyph(info_.image->name, QSize(240, 135)), this);
        image->setObjectName(QStringLiteral("hintImage"));
        column->addWidget(image);
    }
    close_ = makeSheetCloseButton([this] {
        // An empty std::function would throw when called, so a view made without a callback
        // ignores the click.
        if (dismiss_) dismiss_();
    }, this);
    close_->setObjectName(QStringLiteral("hintCloseButton"));
}

void HintModalView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    close_->move(width() - close_->width(), 0);
    close_->raise();
}

void HintModalView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qColor("tlBackground"));
}

}  // namespace tessaloom
