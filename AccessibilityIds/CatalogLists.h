#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The parts of the catalog's paged lists on the plugin type screen and the search results;
// identifiers read "mainCatalog_<case>", as the cards in them do.
enum class CatalogLists {
    categoriesBlock,
    categoriesTitle,
    categoriesGrid,
    pluginsBlock,
    pluginsTitle,
    pluginsGrid,
    sortPicker,
    noResults,
};

template <>
struct Cases<CatalogLists> {
    static constexpr std::array table{
        Case<CatalogLists>{CatalogLists::categoriesBlock, "categoriesBlock"},
        Case<CatalogLists>{CatalogLists::categoriesTitle, "categoriesTitle"},
        Case<CatalogLists>{CatalogLists::categoriesGrid, "categoriesGrid"},
        Case<CatalogLists>{CatalogLists::pluginsBlock, "pluginsBlock"},
        Case<CatalogLists>{CatalogLists::pluginsTitle, "pluginsTitle"},
        Case<CatalogLists>{CatalogLists::pluginsGrid, "pluginsGrid"},
        Case<CatalogLists>{CatalogLists::sortPicker, "sortPicker"},
        Case<CatalogLists>{CatalogLists::noResults, "noResults"},
    };
};

constexpr Screens screenName(CatalogLists) { return Screens::mainCatalog; }

}  // namespace AccessibilityIds
