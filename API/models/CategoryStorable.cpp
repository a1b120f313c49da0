/*
 * Reads a category with decodeSafely, so a bad member costs only itself.
 */
#include "API/models/CategoryStorable.h"

namespace api {

CategoryStorable CategoryStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    CategoryStorable category;
    category.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    category.name = container.decodeSafely<std::string>("name").value_or("");
    category.image = container.decodeSafely<Media>("image");
    // The fallback replaces the type as a whole: {"id": 3} without a name gives 1 "title", and the
    // 3 is lost.
    category.type = container.decodeSafely<CategoryType>("type").value_or(CategoryType{1, "title"});
    return category;
}

}  // namespace api
