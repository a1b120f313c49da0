/*
 * Puts media items on the shared adaptive grid, with a MediaItemRow for each cell. The base class
 * works with indexes, and the callbacks given to it here look up the matching entry in items_,
 * both to fill a cell and to report a click. Both the constructor and setItems store the list
 * first and then announce its size.
 */
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"

#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/MediaItemRow.h"
#include "Code/Common/UI/RemoteImageLoader.h"

namespace tessaloom {

MediaItemsGrid::MediaItemsGrid(std::vector<PluginPreview> items, AdaptiveGridMetrics columns,
                               std::function<void(const PluginPreview&)> itemAction,
                               std::function<void()> loadMoreAction, QWidget* parent)
    : MediaItemsGrid(std::move(items), columns, std::move(itemAction), std::move(loadMoreAction), parent,
                     RemoteImageLoader::shared()) {}

// The callbacks capture this before items_ is constructed, so the base constructor must not run
// the filling one. The loader is captured by reference and has to outlive the grid, which uses it
// for each new cell.
MediaItemsGrid::MediaItemsGrid(std::vector<PluginPreview> items, AdaptiveGridMetrics columns,
                               std::function<void(const PluginPreview&)> itemAction,
                               std::function<void()> loadMoreAction, QWidget* parent, RemoteImageLoader& loader)
    : AdaptiveGrid(
          columns, MediaItemRow::cardHeight, rowSpacing,
          [&loader](QWidget* cellParent) { return new MediaItemRow(cellParent, loader); },
          [this](QWidget* cell, int index) {
              // An index past the end leaves the cell as it was.
              if (index < static_cast<int>(items_.size())) {
                  static_cast<MediaItemRow*>(cell)->setItem(items_[static_cast<std::size_t>(index)]);
              }
          },
          parent),
      items_(std::move(items)),
      itemAction_(std::move(itemAction)),
      loadMoreAction_(std::move(loadMoreAction)) {
    AccessibilityIds::setAccessiblityId(*this, AccessibilityIds::PluginWidgets::mediaItemsGrid);
    setClickAction([this](int index) {
        if (itemAction_ && index >= 0 && index < static_cast<int>(items_.size())) {
            itemAction_(items_[static_cast<std::size_t>(index)]);
        }
    });
    // Both actions are in place before setCount, so whatever the count sets off finds them ready.
    setLastCellShownAction([this] {
        if (loadMoreAction_) loadMoreAction_();
    });
    setCount(static_cast<int>(items_.size()));
}

void MediaItemsGrid::setItems(std::vector<PluginPreview> items) {
    items_ = std::move(items);
    setCount(static_cast<int>(items_.size()));
}

}  // namespace tessaloom
