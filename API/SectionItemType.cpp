/*
 * Turns a decoded string into a SectionItemType by exact comparison; other text raises the
 * decoder's corruption error with the text appended.
 */
#include "API/SectionItemType.h"

SectionItemType basekit::Decoding<SectionItemType>::decode(const basekit::Decoder& decoder) {
    const auto text = decoder.decode<std::string>();
    if (text == "plugin") return SectionItemType::plugin;
    if (text == "category") return SectionItemType::category;
    throw decoder.corrupted("Cannot initialize SectionItemType from invalid String value " + text);
}
