/*
 * Reads a plugin type field by field from a JSON object, substituting 0 or empty text for whatever
 * cannot be read.
 */
#include "API/models/PluginTypeStorable.h"

namespace api {

PluginTypeStorable PluginTypeStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    PluginTypeStorable type;
    type.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    type.name = container.decodeSafely<std::string>("name").value_or("");
    return type;
}

}  // namespace api
