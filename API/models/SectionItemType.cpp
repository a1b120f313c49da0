/*
 * Turns JSON text into a section item type by exact, case-sensitive comparison, and throws for any
 * other text.
 */
#include "API/models/SectionItemType.h"

api::SectionItemType basekit::Decoding<api::SectionItemType>::decode(const basekit::Decoder& decoder) {
    const auto text = decoder.decode<std::string>();
    if (text == "plugin") return api::SectionItemType::plugin;
    if (text == "category") return api::SectionItemType::category;
    throw decoder.corrupted("Cannot initialize SectionItemType from invalid String value " + text);
}
