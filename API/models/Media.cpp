/*
 * Reads a stored file strictly by its id and leniently for the rest.
 */
#include "API/models/Media.h"

namespace api {

Media Media::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    Media media;
    // Without an integer id the whole value fails, so an optional image in a category, preview or
    // plugin ends up absent.
    media.id = container.decode<std::int64_t>("id");
    media.mediaUrl = container.decodeSafely<std::string>("media_url").value_or("");
    media.signedUrl = container.decodeSafely<std::string>("signed_url").value_or("");
    media.mediaType = container.decodeSafely<std::string>("media_type").value_or("");
    media.cover = container.decodeSafely<bool>("cover").value_or(false);
    return media;
}

}  // namespace api
