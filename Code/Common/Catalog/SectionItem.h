#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "API/models/SectionItemStorable.h"
#include "Code/Common/Models/Category.h"
#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

// What a section item holds: a category (index 0) or a plugin (index 1).
using SectionItemValue = std::variant<Category, Plugin>;

// One entry of a catalog section.
struct SectionItem {
    // The kind followed by the record's identifier text ("pluginId(value: 42)"), so a plugin and a
    // category with the same number never share a key. Used only inside the application.
    struct Id {
        std::string value;
        friend bool operator==(const Id&, const Id&) = default;
    };

    SectionItemValue value;

    // The wire record's own kind decides; its separate type field is not read.
    static SectionItem fromStorable(const api::SectionItemStorable& storable);
    // A loading entry: one fake plugin.
    static SectionItem makeFake();

    Id id() const;
    const Category* category() const { return std::get_if<Category>(&value); }
    const Plugin* plugin() const { return std::get_if<Plugin>(&value); }

    friend bool operator==(const SectionItem&, const SectionItem&) = default;
};

std::string describe(const SectionItem& item);

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::SectionItem::Id> {
    std::size_t operator()(const tessaloom::SectionItem::Id& id) const noexcept { return std::hash<std::string>{}(id.value); }
};

template <>
struct std::hash<tessaloom::SectionItem> {
    std::size_t operator()(const tessaloom::SectionItem& item) const noexcept;
};
