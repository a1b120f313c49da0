#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "API/models/PluginPreviewStorable.h"
#include "BaseKit/Decoder.h"

namespace api {

// One media section of a plugin's page, with its first previews. Read leniently; the preview list
// is all or nothing, and `itemsCount` is the backend's count, never the length of that list.
struct PluginPreviewSectionStorable {
    std::int64_t id = 0;
    std::string name;
    std::int64_t itemsCount = 0;
    std::vector<PluginPreviewStorable> pluginPreviews;

    static PluginPreviewSectionStorable decode(const basekit::Decoder& decoder);

    bool operator==(const PluginPreviewSectionStorable&) const = default;
};

}  // namespace api
