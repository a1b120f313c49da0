#pragma once

#include <string_view>

#include "BaseKit/Decoder.h"

// What a catalog section item is. Decodes only from the exact texts "plugin" and "category".
enum class SectionItemType { plugin, category };

constexpr std::string_view rawValue(SectionItemType type) {
    return type == SectionItemType::plugin ? "plugin" : "category";
}

template <>
struct basekit::Decoding<SectionItemType> {
    static SectionItemType decode(const basekit::Decoder& decoder);
};
