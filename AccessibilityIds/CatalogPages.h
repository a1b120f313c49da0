/*
 * Names the parts of the catalog, category and section pages for UI automation. The table supplies
 * the part's own name and screenName() supplies the screen whose name goes in front. CatalogLists,
 * PluginMedia, PluginRow and PluginWidgets return the same screen, so a name added here must
 * differ from theirs as well.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The parts of the main catalog and of the category and section pages it opens; identifiers read
// "mainCatalog_<case>". The catalog's title carries the screen's own identifier ("mainCatalog").
enum class CatalogPages {
    catalogPage,
    catalogDescription,
    catalogSections,
    catalogSectionRow,
    categoryPage,
    categoryTitle,
    categorySortPicker,
    categoryPluginsGrid,
    sectionPage,
    // Named apart from PluginRow::sectionTitle: both fall under "mainCatalog", so a plain
    // "sectionTitle" here would give two parts one identifier.
    sectionPageTitle,
    sectionSortPicker,
    sectionPluginsGrid,
    sectionCategoriesGrid,
};

template <>
struct Cases<CatalogPages> {
    // The array takes its length from the rows, 13 here, and rawValue() refuses to compile when a
    // row is out of step with its case.
    static constexpr std::array table{
        Case<CatalogPages>{CatalogPages::catalogPage, "catalogPage"},
        Case<CatalogPages>{CatalogPages::catalogDescription, "catalogDescription"},
        Case<CatalogPages>{CatalogPages::catalogSections, "catalogSections"},
        Case<CatalogPages>{CatalogPages::catalogSectionRow, "catalogSectionRow"},
        Case<CatalogPages>{CatalogPages::categoryPage, "categoryPage"},
        Case<CatalogPages>{CatalogPages::categoryTitle, "categoryTitle"},
        Case<CatalogPages>{CatalogPages::categorySortPicker, "categorySortPicker"},
        Case<CatalogPages>{CatalogPages::categoryPluginsGrid, "categoryPluginsGrid"},
        Case<CatalogPages>{CatalogPages::sectionPage, "sectionPage"},
        Case<CatalogPages>{CatalogPages::sectionPageTitle, "sectionPageTitle"},
        Case<CatalogPages>{CatalogPages::sectionSortPicker, "sectionSortPicker"},
        Case<CatalogPages>{CatalogPages::sectionPluginsGrid, "sectionPluginsGrid"},
        Case<CatalogPages>{CatalogPages::sectionCategoriesGrid, "sectionCategoriesGrid"},
    };
};

constexpr Screens screenName(CatalogPages) { return Screens::mainCatalog; }

}  // namespace AccessibilityIds
