/*
 * Builds one media item from the backend's record or from stored JSON, and supplies the
 * placeholder, log text and hash of the same value. Both builders start from an empty preview and
 * fill in its members, so an image that does not arrive stays none.
 */
#include "Code/Common/Models/PluginPreview.h"

#include "BaseKit/Hashing.h"
#include "Code/Common/Models/Plugin.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

PluginPreview PluginPreview::fromStorable(const api::PluginPreviewStorable& storable) {
    PluginPreview preview;
    preview.id = Id{storable.id};
    preview.name = storable.name;
    // The same rule as a plugin's own image, so that both stay keyed alike.
    if (storable.image) preview.image = makeMediaResource(*storable.image);
    return preview;
}

PluginPreview PluginPreview::makeFake() {
    // Members are given by position, so this must follow their order in the struct.
    return PluginPreview{Id{-1}, "Fake name", basekit::S3MediaResource::makeFake()};
}

std::string PluginPreview::description() const {
    return unaflow::RecordDescription("PluginPreview").field("id", id).field("name", name).field("image", image).str();
}

PluginPreview PluginPreview::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    PluginPreview preview;
    preview.id = container.decode<Id>("id");
    preview.name = container.decode<std::string>("name");
    preview.image = container.decodeIfPresent<basekit::S3MediaResource>("image");
    return preview;
}

}  // namespace tessaloom

std::size_t std::hash<tessaloom::PluginPreview>::operator()(const tessaloom::PluginPreview& preview) const noexcept {
    std::size_t seed = 0;
    // Covers the three members that equality compares; a member added to the struct belongs here
    // as well.
    basekit::hashInto(seed, preview.id);
    basekit::hashInto(seed, preview.name);
    basekit::hashInto(seed, preview.image);
    return seed;
}
