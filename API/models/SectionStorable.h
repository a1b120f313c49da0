#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "API/models/SectionItemStorable.h"
#include "BaseKit/Decoder.h"

namespace api {

// A section of the main catalog. Read leniently; `items` is all or nothing (one item with a bad
// "item_type" empties it), and `itemsCount` is the backend's count, never the length of `items`.
struct SectionStorable {
    std::int64_t id = 0;
    std::string name;
    std::string itemsType;
    std::string viewType;
    std::int64_t itemsCount = 0;
    std::vector<SectionItemStorable> items;

    static SectionStorable decode(const basekit::Decoder& decoder);

    bool operator==(const SectionStorable&) const = default;
};

}  // namespace api
