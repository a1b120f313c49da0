#pragma once

#include <string>

#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

// A page a catalog list pushes on its screen's own navigation: a plugin's page or a category's page.
struct PluginOrCategoryRoute {
    enum class Case { pluginDetails, categoryDetails };

    Case kind = Case::pluginDetails;
    Plugin::Id plugin;
    Category::Id category;

    static PluginOrCategoryRoute pluginDetails(Plugin::Id id) { return {Case::pluginDetails, id, {}}; }
    static PluginOrCategoryRoute categoryDetails(Category::Id id) { return {Case::categoryDetails, {}, id}; }

    std::string description() const {
        return kind == Case::pluginDetails ? "pluginDetails(" + std::to_string(plugin.value) + ")"
                                           : "categoryDetails(" + std::to_string(category.value) + ")";
    }

    friend bool operator==(const PluginOrCategoryRoute&, const PluginOrCategoryRoute&) = default;
};

}  // namespace tessaloom
