/*
 * Builds a titled list from a header row and a grid supplied by the caller, and switches it
 * between real content and loading placeholders. The constructor creates the shimmer over the grid
 * in its inactive state; setPlaceholder() later turns the shimmer and the blocking of the pointer
 * on and off together.
 */
#include "Code/Common/CustomViews/UI/CatalogListBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Code/Common/UI/KitColor.h"
#include "ViewKit/AnimatedRedactedModifier.h"

namespace tessaloom {

namespace {

// The page's own colour, nearly opaque, so the placeholder cards show only as faint shapes under the band.
QColor listShimmerCover() {
    QColor cover = qColor("tlBackground");
    cover.setAlphaF(0.82f);
    return cover;
}

QLinearGradient listShimmerBand() {
    QLinearGradient band(0, 0, 1, 0);
    // In object mode the coordinates run from 0 to 1 across the painted shape, so the band fits a
    // grid of any width.
    band.setCoordinateMode(QGradient::ObjectMode);
    band.setColorAt(0.0, QColor(255, 255, 255, 0));
    band.setColorAt(0.5, QColor(255, 255, 255, 40));
    band.setColorAt(1.0, QColor(255, 255, 255, 0));
    return band;
}

}  // namespace

CatalogListBlock::CatalogListBlock(const QString& title, const QFont& titleFont, QWidget* grid, QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), grid_(grid) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(titleFont);
    // A long type name or search text wraps instead of widening the page.
    title_->setWordWrap(true);
    title_->setMinimumWidth(0);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, qColor("grey90"));
    title_->setPalette(palette);
    // The stretch of 1 gives the title all the free width and pushes the trailing control to the
    // right edge.
    header->addWidget(title_, 1, Qt::AlignBottom);
    if (trailing) {
        trailing->setParent(this);
        header->addWidget(trailing, 0, Qt::AlignTop | Qt::AlignRight);
    }
    column->addLayout(header);

    grid_->setParent(this);
    column->addWidget(grid_);
    shimmer_ = new basekit::AnimatedRedactedModifier(grid_, false, listShimmerCover(), listShimmerBand());
}

void CatalogListBlock::setPlaceholder(bool placeholder, bool inertBlock) {
    placeholder_ = placeholder;
    shimmer_->setActive(placeholder);
    // The attribute covers the grid's children too, so no placeholder cell can be clicked. Both
    // attributes are set on every call, so passing false for `placeholder` makes the whole block
    // clickable again.
    grid_->setAttribute(Qt::WA_TransparentForMouseEvents, placeholder);
    setAttribute(Qt::WA_TransparentForMouseEvents, placeholder && inertBlock);
}

}  // namespace tessaloom
