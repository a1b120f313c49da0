#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "API/models/SettingsLinkStorable.h"
#include "BaseKit/Decoder.h"
#include "Code/Common/Models/IntegerIdentifier.h"

namespace tessaloom {

// A link of the information screen. `body` comes from the backend: check it with
// ServerURL::isBrowsable before handing it to a browser.
struct SettingsLink {
    struct Id : IntegerIdentifier<Id> {};

    Id id;
    std::string name;
    std::string body;

    static SettingsLink fromStorable(const api::SettingsLinkStorable& storable);
    // A loading row: a random identifier from 0 to 9,999,999 and a fixed sample video link.
    static SettingsLink makeFake();

    friend bool operator==(const SettingsLink&, const SettingsLink&) = default;

    template <class BasicJson>
    friend void to_json(BasicJson& json, const SettingsLink& link) {
        json = BasicJson::object();
        to_json(json["id"], link.id);
        json["name"] = link.name;
        json["body"] = link.body;
    }
    static SettingsLink decode(const basekit::Decoder& decoder);
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::SettingsLink> {
    std::size_t operator()(const tessaloom::SettingsLink& link) const noexcept;
};
