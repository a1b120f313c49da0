#pragma once

#include <cstdint>
#include <string>

#include "BaseKit/Decoder.h"

namespace api {

// The type of a category: both members are required.
struct CategoryType {
    std::int64_t id = 0;
    std::string name;  // a plugin type name, such as "title"

    static CategoryType decode(const basekit::Decoder& decoder);

    bool operator==(const CategoryType&) const = default;
};

}  // namespace api
