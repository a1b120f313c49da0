#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BaseKit/Decoder.h"
#include "Code/Common/Models/PluginPreview.h"

namespace tessaloom {

// STAND-IN: the fields the entity forms and actions use. Its JSON form and conversions join this
// header where its screen is built.
struct PluginPreviewSection {
    struct Id {
        std::int64_t value = 0;

        friend bool operator==(const Id&, const Id&) = default;
        std::string description() const { return "Id(value: " + std::to_string(value) + ")"; }

        // {"value": n}
        template <class BasicJson>
        friend void to_json(BasicJson& json, const Id& id) {
            json = BasicJson::object();
            json["value"] = id.value;
        }
        static Id decode(const basekit::Decoder& decoder) {
            return Id{decoder.container().decode<std::int64_t>("value")};
        }
    };

    Id id;
    std::string name;
    int itemsCount = 0;
    std::vector<PluginPreview> pluginPreviews;

    friend bool operator==(const PluginPreviewSection&, const PluginPreviewSection&) = default;
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::PluginPreviewSection::Id> {
    std::size_t operator()(const tessaloom::PluginPreviewSection::Id& id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};
