#pragma once

#include <string_view>

#include "BaseKit/Decoder.h"

namespace api {

// What a catalog section item is. Decodes only from the exact texts "plugin" and "category".
enum class SectionItemType { plugin, category };

constexpr std::string_view rawValue(SectionItemType type) {
    return type == SectionItemType::plugin ? "plugin" : "category";
}

}  // namespace api

template <>
struct basekit::Decoding<api::SectionItemType> {
    static api::SectionItemType decode(const basekit::Decoder& decoder);
};
