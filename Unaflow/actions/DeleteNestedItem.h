#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// One entity that belongs to the parent entity `parentId` is gone.
// The identifier is absent unless given. Nothing in the applications sends or reads it.
template <unaflow::Hashable ParentId, std::equality_comparable Item>
struct DeleteNestedItem {
    DeleteNestedItem(ParentId parent, Item value) : item(std::move(value)), parentId(std::move(parent)) {}
    DeleteNestedItem(ParentId parent, Item value, unaflow::AnyHashable identifier)
        : item(std::move(value)), id(std::move(identifier)), parentId(std::move(parent)) {}

    Item item;
    std::optional<unaflow::AnyHashable> id;
    ParentId parentId;

    std::string description() const {
        return unaflow::RecordDescription(unaflow::typeName<DeleteNestedItem>())
            .field("item", item)
            .field("id", id)
            .field("parentId", parentId)
            .str();
    }

    friend bool operator==(const DeleteNestedItem&, const DeleteNestedItem&) = default;
};

}  // namespace unaflow::Actions
