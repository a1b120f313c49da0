#pragma once

#include "API/models/SectionItemStorableValue.h"
#include "API/models/SectionItemType.h"
#include "BaseKit/Decoder.h"

namespace api {

// One item of a catalog section: one flat JSON object holding "item_type" (required: exactly "plugin"
// or "category") beside the members of the record it names, which is decoded from the same object.
struct SectionItemStorable {
    SectionItemStorableValue value;
    SectionItemType type;

    static SectionItemStorable decode(const basekit::Decoder& decoder);

    bool operator==(const SectionItemStorable&) const = default;
};

}  // namespace api
