/*
 * Reads a preview section leniently, filling gaps with 0, "" or an empty list.
 */
#include "API/models/PluginPreviewSectionStorable.h"

namespace api {

PluginPreviewSectionStorable PluginPreviewSectionStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    PluginPreviewSectionStorable section;
    section.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    section.name = container.decodeSafely<std::string>("name").value_or("");
    section.itemsCount = container.decodeSafely<std::int64_t>("items_count").value_or(0);
    // One element that is not an object empties the list: two good previews and a number give no
    // previews, while itemsCount keeps its value.
    section.pluginPreviews =
        container.decodeSafely<std::vector<PluginPreviewStorable>>("plugin_previews").value_or(std::vector<PluginPreviewStorable>{});
    return section;
}

}  // namespace api
