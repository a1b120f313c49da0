#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "BaseKit/Decoder.h"
#include "BaseKit/S3MediaResource.h"

namespace tessaloom {

// STAND-IN: the identifier, the name and the image, which the entity forms and actions use. The
// rest of the record, its JSON form and its conversions join this header where its screen is built.
struct PluginPreview {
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
    std::optional<basekit::S3MediaResource> image;

    friend bool operator==(const PluginPreview&, const PluginPreview&) = default;
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::PluginPreview::Id> {
    std::size_t operator()(const tessaloom::PluginPreview::Id& id) const noexcept { return std::hash<std::int64_t>{}(id.value); }
};
