#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/actions/ItemsTextForm.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// A list of entities that belong to the parent entity `parentId` was loaded (the previews of one
// plugin, say). Its text names the parent identifier's type, not its value:
// "DidLoadNestedItems<Preview> Parent Plugin::Id(count: 2, prefix(1): [...])".
template <unaflow::Hashable ParentId, std::equality_comparable Item>
struct DidLoadNestedItems {
    DidLoadNestedItems(ParentId parent, std::vector<Item> list, bool shortText)
        : items(std::move(list)), shortDescription(shortText), parentId(std::move(parent)) {}
    DidLoadNestedItems(ParentId parent, std::vector<Item> list, unaflow::AnyHashable identifier, bool shortText)
        : items(std::move(list)), id(std::move(identifier)), shortDescription(shortText), parentId(std::move(parent)) {}

    std::vector<Item> items;
    std::optional<unaflow::AnyHashable> id;
    bool shortDescription;
    ParentId parentId;

    std::string description() const {
        return "DidLoadNestedItems<" + unaflow::typeName<Item>() + "> Parent " + unaflow::qualifiedTypeName<ParentId>() +
               unaflow::detail::itemsTextTail(items, shortDescription);
    }

    friend bool operator==(const DidLoadNestedItems&, const DidLoadNestedItems&) = default;
};

}  // namespace unaflow::Actions
