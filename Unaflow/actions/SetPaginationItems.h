#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// Replaces the identifiers of the paginator with the flow identifier `id` outright, for lists filled
// from data already at hand. Item is the paginator's item type or its identifier type.
template <std::equality_comparable Item>
struct SetPaginationItems {
    SetPaginationItems(std::vector<Item> list, unaflow::AnyHashable identifier)
        : id(std::move(identifier)), items(std::move(list)) {}

    unaflow::AnyHashable id;
    std::vector<Item> items;

    std::string description() const {
        return unaflow::RecordDescription(unaflow::typeName<SetPaginationItems>()).field("id", id).field("items", items).str();
    }

    friend bool operator==(const SetPaginationItems&, const SetPaginationItems&) = default;
};

}  // namespace unaflow::Actions
