/*
 * Builds a card from a web image and a name label, and places both by hand instead of using a
 * layout. setItem stores the item, passes on its picture address and keeps the full name; then it
 * calls layoutContent, as does every resize. That method works out the positions, the rounded mask
 * and the elided name from the card's current size, so it can be repeated at any time.
 */
#include "Code/Common/CustomViews/UI/MediaItemRow.h"

#include <QLabel>

#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/WebImageLoaders.h"

namespace tessaloom {

MediaItemRow::MediaItemRow(QWidget* parent) : MediaItemRow(parent, RemoteImageLoader::shared()) {}

// The loader is taken by reference and passed to the image, so a caller can supply one other than
// the shared loader.
MediaItemRow::MediaItemRow(QWidget* parent, RemoteImageLoader& loader) : QWidget(parent) {
    AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginWidgets::mediaItemRow);
    WebImage::Options options;
    options.asyncCacheLoading = false;
    options.placeholderMode = ContentMode::fill;
    options.contentMode = ContentMode::fill;
    // The card keeps no picture of its own: a constant binding that holds none.
    image_ = new WebImage(std::nullopt, AssetCatalog::pixmap("placeholder"),
                          unaflow::Binding<std::optional<QImage>>::constant(std::nullopt), options, this, loader);

    AccessibilityIds::setAccessiblityId(*image_, AccessibilityIds::PluginWidgets::mediaItemImage);
    name_ = new QLabel(this);
    AccessibilityIds::setAccessiblityId(*name_, AccessibilityIds::PluginWidgets::mediaItemName);
    // Server text: plain, one line.
    name_->setTextFormat(Qt::PlainText);
    name_->setWordWrap(false);
    name_->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 16}));
    name_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QPalette colours = name_->palette();
    colours.setColor(QPalette::WindowText, qColor("grey70"));
    name_->setPalette(colours);
    setFixedHeight(cardHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MediaItemRow::setItem(const PluginPreview& item, QSizeF imageSize) {
    item_ = item;
    // The address is reassigned for every item, even to none, so a reused card does not keep the
    // previous item's address.
    imageURL_ = item.image ? scaledImageURL(*item.image, imageSize) : std::nullopt;
    image_->setUrl(imageURL_);
    fullName_ = QString::fromStdString(item.name);
    layoutContent();
}

QString MediaItemRow::shownName() const { return name_->text(); }

QSize MediaItemRow::sizeHint() const { return {static_cast<int>(defaultImageSize.width()), cardHeight}; }

void MediaItemRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

// The column is centred in the card's fixed height: the picture, 12 points, then one line of name.
void MediaItemRow::layoutContent() {
    const int lineHeight = name_->fontMetrics().height();
    // With a line height of 20 the spare space is 210 - 170 - 12 - 20 = 8, so the picture starts
    // at 4 and the name at 186. A line taller than 28 would make it negative, and the column then
    // starts at 0.
    const int top = std::max(0, (height() - imageHeight - spacing - lineHeight) / 2);
    // The picture gets its geometry first because the outline below is built from its new size.
    image_->setGeometry(0, top, width(), imageHeight);
    const QPainterPath outline =
        RoundedCornersShape{imageCornerRadius, RectCorner::allCorners()}.path(QRectF(QPointF(0, 0), image_->size()));
    // The rounded outline clips the picture and is also where it takes clicks.
    image_->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    name_->setGeometry(0, top + imageHeight + spacing, width(), lineHeight);
    // Elides from fullName_ and not from the label's text, so a card that grows wider shows the
    // cut part again.
    name_->setText(name_->fontMetrics().elidedText(fullName_, Qt::ElideRight, std::max(0, width())));
}

}  // namespace tessaloom
