#pragma once

#include <functional>
#include <vector>

#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/Models/PluginPreview.h"

namespace tessaloom {

class RemoteImageLoader;

// A lazy adaptive grid of MediaItemRow cards, 20 points between rows. A click on a card runs
// `itemAction` with its item; the last card coming into view runs `loadMoreAction`, again each time
// it comes back. Cards are built only for what the viewport shows and recycled while scrolling.
class MediaItemsGrid : public AdaptiveGrid {
public:
    static constexpr int rowSpacing = 20;

    // The column set of the media grids: 200 to 300 wide, 18 apart.
    static AdaptiveGridMetrics standardColumns() { return {200, 300, 18}; }

    MediaItemsGrid(std::vector<PluginPreview> items, AdaptiveGridMetrics columns,
                   std::function<void(const PluginPreview&)> itemAction, std::function<void()> loadMoreAction,
                   QWidget* parent = nullptr);
    MediaItemsGrid(std::vector<PluginPreview> items, AdaptiveGridMetrics columns,
                   std::function<void(const PluginPreview&)> itemAction, std::function<void()> loadMoreAction,
                   QWidget* parent, RemoteImageLoader& loader);

    // New items (a page more, or a new list): the cards in view show them at once.
    void setItems(std::vector<PluginPreview> items);
    const std::vector<PluginPreview>& items() const { return items_; }

private:
    std::vector<PluginPreview> items_;
    std::function<void(const PluginPreview&)> itemAction_;
    std::function<void()> loadMoreAction_;
};

}  // namespace tessaloom
