/*
 * Names the parts of the plugin and category cards for UI automation. The names describe a part's
 * role and not which plugin or category it shows, so cards of the same kind share identifiers, and
 * a test needs something more to pick one card out of several. All of them fall under
 * Screens::mainCatalog.
 */
#pragma once

#include <array>
#include <string_view>

#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/Screens.h"

namespace AccessibilityIds {

// The parts of the plugin cards and the category card, wherever the catalog shows them; identifiers
// read "mainCatalog_<case>".
enum class PluginRow {
    pluginCard,
    pluginPreview,
    pluginName,
    pluginShortDescription,
    pluginCategoryLabel,
    pluginTypeChip,
    // The "plugin" in front keeps this apart from PluginWidgets::installButton, which has the same
    // screen prefix.
    pluginInstallButton,
    pluginOpenFCPButton,
    pluginSignInSheet,
    categoryCard,
    categoryPicture,
    categoryName,
    sectionTitle,
    sectionShowMore,
};

template <>
struct Cases<PluginRow> {
    // Nothing compares a string with its enumerator's spelling; the compile-time check covers only
    // the order of the values, so a mistyped name shows up only when a lookup fails.
    static constexpr std::array table{
        Case<PluginRow>{PluginRow::pluginCard, "pluginCard"},
        Case<PluginRow>{PluginRow::pluginPreview, "pluginPreview"},
        Case<PluginRow>{PluginRow::pluginName, "pluginName"},
        Case<PluginRow>{PluginRow::pluginShortDescription, "pluginShortDescription"},
        Case<PluginRow>{PluginRow::pluginCategoryLabel, "pluginCategoryLabel"},
        Case<PluginRow>{PluginRow::pluginTypeChip, "pluginTypeChip"},
        Case<PluginRow>{PluginRow::pluginInstallButton, "pluginInstallButton"},
        Case<PluginRow>{PluginRow::pluginOpenFCPButton, "pluginOpenFCPButton"},
        Case<PluginRow>{PluginRow::pluginSignInSheet, "pluginSignInSheet"},
        Case<PluginRow>{PluginRow::categoryCard, "categoryCard"},
        Case<PluginRow>{PluginRow::categoryPicture, "categoryPicture"},
        Case<PluginRow>{PluginRow::categoryName, "categoryName"},
        Case<PluginRow>{PluginRow::sectionTitle, "sectionTitle"},
        Case<PluginRow>{PluginRow::sectionShowMore, "sectionShowMore"},
    };
};

constexpr Screens screenName(PluginRow) { return Screens::mainCatalog; }

}  // namespace AccessibilityIds
