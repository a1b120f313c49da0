#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "API/models/PluginPreviewSectionStorable.h"
#include "BaseKit/Decoder.h"
#include "Code/Common/Models/IntegerIdentifier.h"
#include "Code/Common/Models/PluginPreview.h"

namespace tessaloom {

// A named group of one plugin's media items, with the first few of them. `itemsCount` is how many
// the backend holds, so it can exceed the previews that came along (the page asks for at most four).
// Kept in memory only: it has no JSON form.
struct PluginPreviewSection {
    struct Id : IntegerIdentifier<Id> {};

    Id id;
    std::string name;
    int itemsCount = 0;
    // In the backend's order, repeats included.
    std::vector<PluginPreview> pluginPreviews;

    // From the backend's record, previews in order. A count beyond the range of int is clamped to it.
    static PluginPreviewSection fromStorable(const api::PluginPreviewSectionStorable& storable);

    // The loading placeholder: id -1, "Fake name", 10 items and ten placeholder previews.
    static PluginPreviewSection makeFake();

    std::string description() const;
    friend bool operator==(const PluginPreviewSection&, const PluginPreviewSection&) = default;
};

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::PluginPreviewSection> {
    std::size_t operator()(const tessaloom::PluginPreviewSection& section) const noexcept;
};
