#pragma once

#include <functional>
#include <memory>

#include <QFont>
#include <QWidget>

#include "Code/Common/CustomViews/UI/PluginsGrid.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Section.h"

class QLabel;

namespace tessaloom {

class CategoriesGrid;
class StyledButton;

// One section of the main catalog: its name in "grey90" and the owner's font, "show more" when the
// section holds more items than it carries, then its items 24 below: a plugin grid (columns of at
// least 450, 10 apart, cards by the section's size) for a plugins section, a categories grid (at
// least 300, 10 apart) for a categories section, each skipping items of the other kind; nothing
// under the title for an undefined section.
class SectionView : public QWidget {
public:
    using Store = PluginsGrid::Store;

    struct Actions {
        PluginsGrid::Action pluginAction;
        std::function<void(const Category::Id&)> categoryAction;
        std::function<void()> showMoreAction;
        std::function<void()> loadMoreAction;
    };

    static constexpr int spacing = 24;
    static AdaptiveGridMetrics pluginColumns() { return {450, 0, 10}; }
    static AdaptiveGridMetrics categoryColumns() { return {300, 0, 10}; }

    SectionView(std::shared_ptr<Store> store, const Section& section, Actions actions, const QFont& titleFont,
                QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    StyledButton* showMore() const { return showMore_; }
    PluginsGrid* pluginsGrid() const { return plugins_; }
    CategoriesGrid* categoriesGrid() const { return categories_; }

private:
    QLabel* title_;
    StyledButton* showMore_ = nullptr;
    PluginsGrid* plugins_ = nullptr;
    CategoriesGrid* categories_ = nullptr;
};

}  // namespace tessaloom
