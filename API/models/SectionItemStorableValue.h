#pragma once

#include <variant>

#include "API/models/CategoryStorable.h"
#include "API/models/PluginStorable.h"

namespace api {

// The record a catalog section item holds: a category or a plugin.
class SectionItemStorableValue {
public:
    static SectionItemStorableValue category(CategoryStorable item) { return SectionItemStorableValue(std::move(item)); }
    static SectionItemStorableValue plugin(PluginStorable item) { return SectionItemStorableValue(std::move(item)); }

    // The record, or null when the item holds the other kind.
    const CategoryStorable* categoryItem() const { return std::get_if<CategoryStorable>(&item_); }
    const PluginStorable* pluginItem() const { return std::get_if<PluginStorable>(&item_); }

    bool operator==(const SectionItemStorableValue&) const = default;

private:
    explicit SectionItemStorableValue(std::variant<CategoryStorable, PluginStorable> item) : item_(std::move(item)) {}

    std::variant<CategoryStorable, PluginStorable> item_;
};

}  // namespace api
