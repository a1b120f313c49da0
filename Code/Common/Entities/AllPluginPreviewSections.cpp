/*
 * Applies preview section actions to the map by identifier, and pages loaded for one plugin to
 * that plugin's ordered list as well.
 */
#include "Code/Common/Entities/AllPluginPreviewSections.h"

#include "Code/Common/Entities/EntityReduction.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/entities/DictionaryAppend.h"

namespace tessaloom {

void AllPluginPreviewSections::reduce(const unaflow::AnyAction& action) {
    if (detail::reduceReplacingItems<PluginPreviewSection>(byId, action)) return;
    if (const auto* nested = action.as<unaflow::Actions::DidLoadNestedItems<Plugin::Id, PluginPreviewSection>>()) {
        // Stored here too, so that the identifiers appended below can be looked up.
        unaflow::insert(byId, nested->items);
        unaflow::append(byPluginId.mutate(), nested->items, nested->parentId);
    }
}

}  // namespace tessaloom
