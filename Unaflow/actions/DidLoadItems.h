#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "Unaflow/actions/ItemsTextForm.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/TypeName.h"

namespace unaflow::Actions {

// A list of entities was loaded for the screen whose flow identifier is `id` (always present): the
// entity forms store the items, the paginator with that identifier takes their identifiers. The item
// type is part of the address: DidLoadItems<Plugin> and DidLoadItems<Category> are different actions.
//
// Its text is long ("DidLoadItems<T>(itemsCount: n, items:" then one item per line) or, with
// `shortDescription`, one line ("DidLoadItems<T>(count: n, prefix(1): [first])").
template <std::equality_comparable Item>
struct DidLoadItems {
    DidLoadItems(std::vector<Item> list, unaflow::AnyHashable identifier, bool shortText)
        : items(std::move(list)), id(std::move(identifier)), shortDescription(shortText) {}

    std::vector<Item> items;
    unaflow::AnyHashable id;
    bool shortDescription;

    std::string description() const {
        return "DidLoadItems<" + unaflow::typeName<Item>() + ">" + unaflow::detail::itemsTextTail(items, shortDescription);
    }

    friend bool operator==(const DidLoadItems&, const DidLoadItems&) = default;
};

}  // namespace unaflow::Actions
