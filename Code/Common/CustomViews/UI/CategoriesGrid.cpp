/*
 * Connects a list of categories to the shared grid through callbacks that work by index. One
 * builds an empty CategoryRow, one fills it from categories_, and the click handler turns an index
 * back into an identifier. The grid receives only a count from here, so the list and the count
 * have to change together.
 */
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"

#include "Code/Common/CustomViews/Row/UI/CategoryRow.h"

namespace tessaloom {

CategoriesGrid::CategoriesGrid(std::vector<Category> categories, std::function<void(const Category::Id&)> action,
                               AdaptiveGridMetrics columns, std::function<void()> loadMoreAction, QWidget* parent)
    : AdaptiveGrid(
          columns, CategoryRow::cardHeight, rowSpacing, [](QWidget* parent) -> QWidget* { return new CategoryRow(parent); },
          [this](QWidget* cell, int index) {
              static_cast<CategoryRow*>(cell)->setCategory(categories_.at(static_cast<std::size_t>(index)));
          },
          parent),
      categories_(std::move(categories)) {
    // The click handler checks the index against the current list, so an index past its end is
    // ignored; the filling callback uses at(), which throws instead.
    setClickAction([this, action = std::move(action)](int index) {
        if (action && index >= 0 && index < static_cast<int>(categories_.size())) {
            action(categories_[static_cast<std::size_t>(index)].id);
        }
    });
    // The cards sit on the page itself: nothing of the grid paints behind them.
    widget()->setAttribute(Qt::WA_TranslucentBackground, false);
    widget()->setAttribute(Qt::WA_NoSystemBackground, false);
    setLastCellShownAction(std::move(loadMoreAction));
    setCount(static_cast<int>(categories_.size()));
}

void CategoriesGrid::setCategories(std::vector<Category> categories) {
    // The list is replaced before the count is announced, because cells filled as a result read
    // categories_.
    categories_ = std::move(categories);
    setCount(static_cast<int>(categories_.size()));
}

}  // namespace tessaloom
