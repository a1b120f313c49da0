#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "API/models/PluginPreviewStorable.h"
#include "BaseKit/Decoder.h"
#include "BaseKit/S3MediaResource.h"
#include "Code/Common/Models/IntegerIdentifier.h"

namespace tessaloom {

// One media item of a plugin: a picture shown on the plugin page and in its media gallery.
struct PluginPreview {
    struct Id : IntegerIdentifier<Id> {};

    Id id;
    std::string name;
    // Absent when the backend sends no picture. Compared and hashed by the resource's identifier and
    // media path only: the bucket and delivery base are configuration, not identity.
    std::optional<basekit::S3MediaResource> image;

    // From the backend's record: the image keyed by its media address, else its signed one, with the
    // bucket and delivery base the backend client holds now. Never fails.
    static PluginPreview fromStorable(const api::PluginPreviewStorable& storable);

    // The loading placeholder: id -1, "Fake name" and a fresh placeholder image of its own.
    static PluginPreview makeFake();

    std::string description() const;
    friend bool operator==(const PluginPreview&, const PluginPreview&) = default;

    // Stored with the page's data: "image" is left out when absent and read as absent when missing or
    // null; "id" and "name" are required; other keys are ignored.
    template <class BasicJson>
    friend void to_json(BasicJson& json, const PluginPreview& preview) {
        json = BasicJson::object();
        to_json(json["id"], preview.id);
        json["name"] = preview.name;
        if (preview.image) to_json(json["image"], *preview.image);
    }
    static PluginPreview decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::PluginPreview> {
    std::size_t operator()(const tessaloom::PluginPreview& preview) const noexcept;
};
