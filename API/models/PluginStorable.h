#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "API/models/Media.h"
#include "API/models/PluginTypeStorable.h"
#include "API/models/TutorialStorable.h"
#include "BaseKit/Decoder.h"

namespace api {

// A marketplace plugin, as the backend sends it. Every member is read leniently and takes its
// default when missing, null or of another type; `pluginType` is all or nothing; `tutorial` and
// `image` are absent unless they decode. Only a value that is no JSON object fails to decode.
struct PluginStorable {
    std::int64_t id = 0;
    std::string name;
    std::string description;
    std::vector<PluginTypeStorable> pluginType;  // JSON "types"
    std::string shortDescription;
    std::string descriptionTitle;
    std::string descriptionVideoURL;
    std::string userGuideURL;
    std::optional<TutorialStorable> tutorial;
    std::optional<Media> image;
    std::string previewSectionTitle;  // JSON "preview_sections_title"
    std::string compatible;           // JSON "compatibility_info"

    static PluginStorable decode(const basekit::Decoder& decoder);

    bool operator==(const PluginStorable&) const = default;
};

}  // namespace api
