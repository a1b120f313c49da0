/*
 * Reads the item's type first, with a read that can throw, then hands the same decoder to the
 * matching record reader, so type and value agree.
 */
#include "API/models/SectionItemStorable.h"

namespace api {

SectionItemStorable SectionItemStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    const auto type = container.decode<SectionItemType>("item_type");
    if (type == SectionItemType::category) {
        return SectionItemStorable{SectionItemStorableValue::category(CategoryStorable::decode(decoder)), type};
    }
    return SectionItemStorable{SectionItemStorableValue::plugin(PluginStorable::decode(decoder)), type};
}

}  // namespace api
