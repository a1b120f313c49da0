/*
 * Builds a route's text key from the identifier it holds; the prefix chosen by type keeps plugin 7
 * ("pluginDetails-7") and category 7 ("categoryDetails-7") distinct.
 */
#include "Code/Common/Models/MainCatalogRouting.h"

namespace tessaloom {

std::string MainCatalogRouting::Route::id() const {
    struct Key {
        std::string operator()(const Plugin::Id& id) const { return "pluginDetails-" + std::to_string(id.value); }
        std::string operator()(const Category::Id& id) const { return "categoryDetails-" + std::to_string(id.value); }
        std::string operator()(const Section::Id& id) const { return "sectionDetails-" + std::to_string(id.value); }
    };
    return std::visit(Key{}, value_);
}

}  // namespace tessaloom
