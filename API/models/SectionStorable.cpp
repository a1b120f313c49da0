/*
 * Reads a catalog section from a JSON object, giving each unreadable member its own default so one
 * bad member leaves the others intact.
 */
#include "API/models/SectionStorable.h"

namespace api {

SectionStorable SectionStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    SectionStorable section;
    section.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    section.name = container.decodeSafely<std::string>("name").value_or("");
    section.itemsType = container.decodeSafely<std::string>("items_type").value_or("");
    section.itemsCount = container.decodeSafely<std::int64_t>("items_count").value_or(0);
    // The vector is decoded as one value, so an item's exception discards the items already read.
    section.items = container.decodeSafely<std::vector<SectionItemStorable>>("items").value_or(std::vector<SectionItemStorable>{});
    section.viewType = container.decodeSafely<std::string>("view_type").value_or("");
    return section;
}

}  // namespace api
