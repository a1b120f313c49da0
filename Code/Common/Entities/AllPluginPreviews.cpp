/*
 * Applies plugin preview actions to the map, and takes in the previews nested in loaded sections.
 */
#include "Code/Common/Entities/AllPluginPreviews.h"

#include "Code/Common/Entities/EntityReduction.h"
#include "Code/Common/Models/PluginPreviewSection.h"

namespace tessaloom {

void AllPluginPreviews::reduce(const unaflow::AnyAction& action) {
    if (detail::reduceReplacingItems<PluginPreview>(byId, action)) return;
    if (const auto* sections = action.as<unaflow::Actions::DidLoadItems<PluginPreviewSection>>()) {
        // Only the previews are taken; the sections themselves are not kept here.
        for (const auto& section : sections->items) unaflow::insert(byId, section.pluginPreviews);
    }
}

}  // namespace tessaloom
