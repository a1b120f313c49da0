#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// One entity is gone; the forms holding entities of type Item drop it.
// The identifier is absent unless given, and an absent identifier never equals a present one.
template <std::equality_comparable Item>
struct DeleteItem {
    explicit DeleteItem(Item value) : item(std::move(value)) {}
    DeleteItem(Item value, unaflow::AnyHashable identifier) : item(std::move(value)), id(std::move(identifier)) {}

    Item item;
    std::optional<unaflow::AnyHashable> id;

    std::string description() const {
        return unaflow::RecordDescription(unaflow::typeName<DeleteItem>()).field("item", item).field("id", id).str();
    }

    friend bool operator==(const DeleteItem&, const DeleteItem&) = default;
};

}  // namespace unaflow::Actions
