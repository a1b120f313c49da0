/*
 * Reads one preview leniently. A missing id becomes 0, so 0 does not identify a preview, and an
 * image without its own id is left absent.
 */
#include "API/models/PluginPreviewStorable.h"

namespace api {

PluginPreviewStorable PluginPreviewStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    PluginPreviewStorable preview;
    preview.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    preview.name = container.decodeSafely<std::string>("name").value_or("");
    preview.image = container.decodeSafely<Media>("image");
    return preview;
}

}  // namespace api
