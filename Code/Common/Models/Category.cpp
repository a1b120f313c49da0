/*
 * Builds catalog categories from a backend record, as a random placeholder or from stored JSON,
 * and hashes them. The backend path accepts an unfamiliar kind by falling back to title, while
 * decode throws on one, because to_json writes only the raw value of a known kind.
 */
#include "Code/Common/Models/Category.h"

#include <random>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/Hashing.h"
#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

Category Category::fromStorable(const api::CategoryStorable& storable) {
    Category category;
    category.id = Id{storable.id};
    category.name = storable.name;
    // Only the two named kinds are told apart; every other text, "Title" included, is a title.
    if (storable.type.name == "effect") category.type = PluginType::effect;
    else if (storable.type.name == "transition") category.type = PluginType::transition;
    else category.type = PluginType::title;
    // A record without an image leaves the optional empty, which to_json then omits.
    if (storable.image) category.image = makeMediaResource(*storable.image);
    return category;
}

Category Category::makeFake() {
    std::random_device source;
    // Both bounds are inclusive, and nothing stops two placeholders from drawing the same number.
    std::uniform_int_distribution<std::int64_t> identifier(0, 9'999'999);
    Category category;
    category.id = Id{identifier(source)};
    category.name = "Fake name";
    category.type = PluginType::transition;
    // The configurations are named here rather than taken from the process defaults, so a placeholder
    // can be made before start-up has set them.
    category.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{0}, basekit::S3MediaResource::placeholderImagePath,
                                              basekit::S3MediaResource::Configs{api::kS3BucketMainName(), api::kCDNBaseURLPath()});
    return category;
}

Category Category::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    Category category;
    category.id = container.decode<Id>("id");
    category.name = container.decode<std::string>("name");
    const auto raw = container.decode<std::string>("type");
    const auto kind = pluginTypeFromRawValue(raw);
    // Raised through the decoder of "type" rather than that of the whole object, to tie the error
    // to the member at fault.
    if (!kind) throw container.memberDecoder("type").corrupted("unknown plugin type \"" + raw + "\"");
    category.type = *kind;
    category.image = container.decodeIfPresent<basekit::S3MediaResource>("image");
    return category;
}

}  // namespace tessaloom

// Covers the same four fields as the defaulted equality, so equal categories hash alike. A field
// taken out of the comparison must leave this list too.
std::size_t std::hash<tessaloom::Category>::operator()(const tessaloom::Category& category) const noexcept {
    std::size_t seed = 0;
    basekit::hashInto(seed, category.id);
    basekit::hashInto(seed, category.name);
    basekit::hashInto(seed, std::string(rawValue(category.type)));
    basekit::hashInto(seed, category.image);
    return seed;
}
