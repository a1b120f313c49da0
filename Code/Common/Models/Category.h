#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "API/models/CategoryStorable.h"
#include "BaseKit/Decoder.h"
#include "BaseKit/S3MediaResource.h"
#include "Code/Common/Models/IntegerIdentifier.h"
#include "Code/Common/Models/PluginType.h"

namespace tessaloom {

// A group of templates of one kind; the catalog shows it as a card coloured by its kind.
struct Category {
    struct Id : IntegerIdentifier<Id> {};

    Id id;
    std::string name;
    PluginType type = PluginType::title;
    std::optional<basekit::S3MediaResource> image;

    // From the backend's record: a kind other than "effect" or "transition" counts as a title.
    static Category fromStorable(const api::CategoryStorable& storable);
    // A loading card: a random identifier from 0 to 9,999,999, a transition with the fake image.
    static Category makeFake();

    friend bool operator==(const Category&, const Category&) = default;

    // "image" is left out when none; a missing or null "image" reads as none.
    template <class BasicJson>
    friend void to_json(BasicJson& json, const Category& category) {
        json = BasicJson::object();
        to_json(json["id"], category.id);
        json["name"] = category.name;
        json["type"] = std::string(rawValue(category.type));
        if (category.image) to_json(json["image"], *category.image);
    }
    static Category decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::Category> {
    std::size_t operator()(const tessaloom::Category& category) const noexcept;
};
