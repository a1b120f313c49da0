#pragma once

#include <cstdint>
#include <string>

#include "BaseKit/Decoder.h"

namespace api {

// A stored image or file: plugin and category images, previews, the result file of a transcription
// job. Only `id` is required (an integer); the rest are read leniently.
struct Media {
    std::int64_t id = 0;
    std::string mediaUrl;
    std::string signedUrl;
    std::string mediaType;
    bool cover = false;

    static Media decode(const basekit::Decoder& decoder);

    bool operator==(const Media&) const = default;
};

}  // namespace api
