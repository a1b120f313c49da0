#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "API/models/Media.h"
#include "BaseKit/Decoder.h"

namespace api {

// One media item of a plugin's page. Read leniently.
struct PluginPreviewStorable {
    std::int64_t id = 0;
    std::string name;
    std::optional<Media> image;

    static PluginPreviewStorable decode(const basekit::Decoder& decoder);

    bool operator==(const PluginPreviewStorable&) const = default;
};

}  // namespace api
