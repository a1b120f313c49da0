/*
 * Reads both members strictly; a failure here is what makes CategoryStorable fall back to its
 * default type.
 */
#include "API/models/CategoryType.h"

namespace api {

CategoryType CategoryType::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    CategoryType type;
    type.id = container.decode<std::int64_t>("id");
    type.name = container.decode<std::string>("name");
    return type;
}

}  // namespace api
