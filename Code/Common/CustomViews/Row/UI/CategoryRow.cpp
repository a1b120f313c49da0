/*
 * Places and paints a category card by hand, without a Qt layout. setCategory stores the category
 * and gives the picture its address; both it and resizeEvent end in layoutContent, which places
 * the picture and cuts the name to the room left. The band behind them is painted from the stored
 * category's type, so a new category needs a repaint as well as a new layout.
 */
#include "Code/Common/CustomViews/Row/UI/CategoryRow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "AccessibilityIds/PluginRow.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/Row/UI/CatalogPlaceholder.h"
#include "Code/Common/CustomViews/Row/UI/RoundedMask.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/KitStyle.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/WebImage.h"
#include "Code/Common/UI/WebImageLoaders.h"

namespace tessaloom {

namespace {

constexpr int categoryInset = 7;
constexpr int categorySpacing = 18;
constexpr double categoryRadius = 16;

}  // namespace

CategoryRow::CategoryRow(QWidget* parent) : QWidget(parent) {
    AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginRow::categoryCard);
    setFixedHeight(cardHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reached by Tab like the plugin cards; the kit's focus ring shows which card has the keyboard.
    setFocusPolicy(Qt::TabFocus);
    ringCardEdge(this, categoryRadius);
    WebImage::Options options;
    options.placeholderMode = ContentMode::fill;
    options.contentMode = ContentMode::fill;
    picture_ = new WebImage(std::nullopt, catalogPlaceholder(),
                            unaflow::Binding<std::optional<QImage>>::constant(std::nullopt), options, this);
    AccessibilityIds::setAccessiblityId(*picture_, AccessibilityIds::PluginRow::categoryPicture);
    // Set once for the fixed square; layoutContent keeps the picture at that same size, so the
    // rounded corners stay on its edges.
    picture_->setMask(roundedMask(QSize(pictureSide, pictureSide), categoryRadius));

    name_ = new QLabel(this);
    name_->setTextFormat(Qt::PlainText);  // server text
    name_->setFont(Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20}));
    // Starts from the label's own palette, so its other colours stay as they are.
    QPalette palette = name_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    name_->setPalette(palette);
    AccessibilityIds::setAccessiblityId(*name_, AccessibilityIds::PluginRow::categoryName);
}

void CategoryRow::setCategory(const Category& category, QSizeF size) {
    category_ = category;
    const auto scaled = category.image ? scaledImageURL(*category.image, size) : std::nullopt;
    // An address that has not changed is not set again. An empty one is passed on even if it was
    // empty before, so a first category without a picture also reaches the view.
    if (scaled != imageURL_ || !scaled) {
        imageURL_ = scaled;
        picture_->setUrl(imageURL_);
    }
    layoutContent();
    // The band's gradient depends on the category's type, which moving the children would not
    // redraw.
    update();
}

// The name as cut to fit, which can be shorter than the category's own name.
QString CategoryRow::shownName() const { return name_->text(); }

void CategoryRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void CategoryRow::layoutContent() {
    // (80 - 66) / 2 = 7, the same gap above and below as at the left edge.
    picture_->setGeometry(categoryInset, (height() - pictureSide) / 2, pictureSide, pictureSide);
    const int left = categoryInset + pictureSide + categorySpacing;
    // The text starts at 7 + 66 + 18 = 91, so a card 300 wide leaves 300 - 91 - 7 = 202. A card
    // under 98 wide gives 0, not a negative width.
    const int width = std::max(0, this->width() - left - categoryInset);
    const int lineHeight = name_->fontMetrics().height();
    name_->setGeometry(left, (height() - lineHeight) / 2, width, lineHeight);
    // Cut from the stored name, not from the label's text, so a card that grows wider gets its
    // lost letters back.
    name_->setText(name_->fontMetrics().elidedText(QString::fromStdString(category_.name), Qt::ElideRight, width));
}

void CategoryRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qGradient(gradient(category_.type)));
    painter.drawPath(RoundedCornersShape{categoryRadius, RectCorner::allCorners()}.path(QRectF(rect())));
}

void CategoryRow::mousePressEvent(QMouseEvent* event) {
    // Taken here so the release reaches this card, where the grid listens for clicks.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    // Other buttons take QWidget's default, which ignores the press and lets it go on to the
    // parent.
    QWidget::mousePressEvent(event);
}

}  // namespace tessaloom
