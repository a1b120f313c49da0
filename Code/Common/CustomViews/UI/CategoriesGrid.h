#pragma once

#include <functional>
#include <vector>

#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/Models/Category.h"

namespace tessaloom {

// Categories as cards (CategoryRow, pictures asked at 66 × 66) on the lazy adaptive grid, rows 20
// apart. A click on a card gives its category's identifier; the last card asks for more each time
// it comes into view.
class CategoriesGrid : public AdaptiveGrid {
public:
    static constexpr int rowSpacing = 20;

    CategoriesGrid(std::vector<Category> categories, std::function<void(const Category::Id&)> action,
                   AdaptiveGridMetrics columns, std::function<void()> loadMoreAction, QWidget* parent = nullptr);

    void setCategories(std::vector<Category> categories);
    const std::vector<Category>& categories() const { return categories_; }

private:
    std::vector<Category> categories_;
};

}  // namespace tessaloom
