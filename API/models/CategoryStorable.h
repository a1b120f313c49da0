#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "API/models/CategoryType.h"
#include "API/models/Media.h"
#include "BaseKit/Decoder.h"

namespace api {

// A plugin category. Read leniently; a "type" that does not decode as a whole (missing, null, not an
// object, a member missing or of another type) is replaced by the type 1 "title".
struct CategoryStorable {
    std::int64_t id = 0;
    std::string name;
    std::optional<Media> image;
    CategoryType type{1, "title"};

    static CategoryStorable decode(const basekit::Decoder& decoder);

    bool operator==(const CategoryStorable&) const = default;
};

}  // namespace api
