/*
 * Lays out one titled media section in its constructor; the class offers no later update, so a
 * changed section needs a new widget. The header line puts the name at the leading end and, when
 * the section holds more than it carries, a button at the far end. Below it a grid receives a copy
 * of the section's previews and the click callback. Its load-more callback is empty, so reaching
 * the last card fetches nothing.
 */
#include "Code/Common/CustomViews/UI/MediaSectionView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"

namespace tessaloom {

// Delegates with the shared loader; the longer constructor does all the work and lets the caller
// supply another one.
MediaSectionView::MediaSectionView(const PluginPreviewSection& section,
                                   std::function<void(const PluginPreview&)> itemAction,
                                   std::function<void()> showMoreAction, QWidget* parent)
    : MediaSectionView(section, std::move(itemAction), std::move(showMoreAction), parent,
                       RemoteImageLoader::shared()) {}

MediaSectionView::MediaSectionView(const PluginPreviewSection& section,
                                   std::function<void(const PluginPreview&)> itemAction,
                                   std::function<void()> showMoreAction, QWidget* parent, RemoteImageLoader& loader)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    name_ = new QLabel(QString::fromStdString(section.name), this);
    AccessibilityIds::setAccessiblityId(*name_, AccessibilityIds::PluginWidgets::mediaSectionName);
    name_->setTextFormat(Qt::PlainText);  // server text
    name_->setFont(Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20}));
    QPalette colours = name_->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    name_->setPalette(colours);
    header->addWidget(name_, 0, Qt::AlignBottom);
    header->addStretch(1);
    // The size is cast to a signed type before the comparison. With 6 previews out of 14 the
    // button is made; with 6 out of 6 it is not, showMore_ stays null and showMoreAction goes
    // unused.
    if (static_cast<std::int64_t>(section.pluginPreviews.size()) < section.itemsCount) {
        showMore_ = new StyledButton(PlainButtonStyle{true},
                                     QString::fromStdString(platform::Localizer::localized("mainCatalog_showMore")),
                                     this);
        AccessibilityIds::setAccessiblityId(*showMore_, AccessibilityIds::PluginWidgets::mediaSectionShowMore);
        showMore_->setAction(std::move(showMoreAction));
        header->addWidget(showMore_, 0, Qt::AlignBottom);
    }
    column->addLayout(header);

    // The page asks for more sections, never for more items of one section.
    grid_ = new MediaItemsGrid(section.pluginPreviews, MediaItemsGrid::standardColumns(), std::move(itemAction), [] {},
                               this, loader);
    // With its own scrolling off, the grid takes the height of its rows, and the section grows
    // with them.
    grid_->setScrollsItself(false);
    column->addWidget(grid_);
}

}  // namespace tessaloom
