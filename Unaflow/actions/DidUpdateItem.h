#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// One entity changed; the forms holding entities of type Item replace their copy.
// The identifier is absent unless given, and an absent identifier never equals a present one.
template <std::equality_comparable Item>
struct DidUpdateItem {
    explicit DidUpdateItem(Item value) : item(std::move(value)) {}
    DidUpdateItem(Item value, unaflow::AnyHashable identifier) : item(std::move(value)), id(std::move(identifier)) {}

    Item item;
    std::optional<unaflow::AnyHashable> id;

    std::string description() const {
        return unaflow::RecordDescription(unaflow::typeName<DidUpdateItem>()).field("item", item).field("id", id).str();
    }

    friend bool operator==(const DidUpdateItem&, const DidUpdateItem&) = default;
};

}  // namespace unaflow::Actions
