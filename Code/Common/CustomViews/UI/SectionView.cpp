/*
 * Turns one catalog section into a header and, below it, the grid that fits its type. The
 * constructor does everything: it filters the section's mixed items into a plain list of one kind
 * and hands that list to the grid with the matching callbacks. At most one of the two grids exists
 * afterwards, and the other pointer stays null. The class has no update method, so a changed
 * section is shown by building a new view.
 */
#include "Code/Common/CustomViews/UI/SectionView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginRow.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/CategoriesGrid.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"

namespace tessaloom {

SectionView::SectionView(std::shared_ptr<Store> store, const Section& section, Actions actions, const QFont& titleFont,
                         QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(QString::fromStdString(section.name), this);
    title_->setTextFormat(Qt::PlainText);  // server text
    title_->setFont(titleFont);
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, qColor("grey90"));
    title_->setPalette(palette);
    AccessibilityIds::setAccessiblityId(*title_, AccessibilityIds::PluginRow::sectionTitle);
    header->addWidget(title_, 0, Qt::AlignBottom);
    header->addStretch(1);
    // Compares all carried items with the total, including those the grid will skip. 10 items of
    // 12 give a button; 12 of 12 give none, and showMore_ stays null.
    if (static_cast<std::int64_t>(section.items.size()) < section.itemsCount) {
        showMore_ = new StyledButton(PlainButtonStyle(),
                                     QString::fromStdString(platform::Localizer::localized("mainCatalog_showMore")), this);
        showMore_->setAction(std::move(actions.showMoreAction));
        AccessibilityIds::setAccessiblityId(*showMore_, AccessibilityIds::PluginRow::sectionShowMore);
        header->addWidget(showMore_, 0, Qt::AlignBottom);
    }
    column->addLayout(header);

    // Just one case runs, so both may move loadMoreAction out of `actions`; the store is used by
    // the plugin grid alone.
    switch (section.itemsType) {
    case SectionType::plugins: {
        std::vector<Plugin> plugins;
        for (const auto& item : section.items) {
            // plugin() yields null for an item of another kind, which is how such items are left
            // out.
            if (const Plugin* plugin = item.plugin()) plugins.push_back(*plugin);
        }
        plugins_ = new PluginsGrid(std::move(store), section.sectionSize, std::move(plugins), std::move(actions.pluginAction),
                                   pluginColumns(), std::move(actions.loadMoreAction), this);
        // Sections stack in a page that scrolls; the grid takes the height of its rows instead.
        plugins_->setScrollsItself(false);
        // The stretch gives the grid any height left over below the header.
        column->addWidget(plugins_, 1);
        break;
    }
    case SectionType::categories: {
        std::vector<Category> categories;
        for (const auto& item : section.items) {
            if (const Category* category = item.category()) categories.push_back(*category);
        }
        categories_ = new CategoriesGrid(std::move(categories), std::move(actions.categoryAction), categoryColumns(),
                                         std::move(actions.loadMoreAction), this);
        // As with the plugin grid, the height comes from the rows and the surrounding page does
        // the scrolling.
        categories_->setScrollsItself(false);
        column->addWidget(categories_, 1);
        break;
    }
    // With no grid to fill the column, the stretch keeps the header at the top.
    case SectionType::undefined: column->addStretch(1); break;
    }
}

}  // namespace tessaloom
