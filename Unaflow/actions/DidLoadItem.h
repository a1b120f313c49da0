#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// One entity was loaded; the forms holding entities of type Item store it.
// The identifier is absent unless given, and an absent identifier never equals a present one.
template <std::equality_comparable Item>
struct DidLoadItem {
    explicit DidLoadItem(Item value) : item(std::move(value)) {}
    DidLoadItem(Item value, unaflow::AnyHashable identifier) : item(std::move(value)), id(std::move(identifier)) {}

    Item item;
    std::optional<unaflow::AnyHashable> id;

    std::string description() const {
        return unaflow::RecordDescription(unaflow::typeName<DidLoadItem>()).field("item", item).field("id", id).str();
    }

    friend bool operator==(const DidLoadItem&, const DidLoadItem&) = default;
};

}  // namespace unaflow::Actions
