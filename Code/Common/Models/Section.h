#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "API/models/SectionStorable.h"
#include "BaseKit/Decoder.h"
#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Catalog/SectionSize.h"
#include "Code/Common/Models/IntegerIdentifier.h"

namespace tessaloom {

// What a section lists.
enum class SectionType { plugins, categories, undefined };

std::string_view rawValue(SectionType type);

// A section of the main catalog. `itemsCount` is the backend's count; `items` holds only the first few.
struct Section {
    struct Id : IntegerIdentifier<Id> {};

    Id id;
    std::string name;
    SectionType itemsType = SectionType::undefined;
    SectionSize sectionSize = SectionSize::small;
    std::int64_t itemsCount = 0;
    std::vector<SectionItem> items;

    // Unknown "items_type" texts give `undefined`; only the exact "large" view gives large cards.
    static Section fromStorable(const api::SectionStorable& storable);

    // What the main catalog shows while its first page loads: five sections made on first use and
    // kept for the rest of the run, so their random identifiers never change under the screen.
    static const std::vector<Section>& placeholders();

    friend bool operator==(const Section&, const Section&) = default;
};

std::string describe(const Section& section);

}  // namespace tessaloom

template <>
struct std::hash<tessaloom::Section> {
    std::size_t operator()(const tessaloom::Section& section) const noexcept;
};
