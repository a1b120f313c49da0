#pragma once

#include <vector>

#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/entities/EntityDictionary.h"
#include "Unaflow/entities/Identifiable.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace tessaloom::detail {

// The four item rows every entity form shares, replacing stored entities: DidLoadItems,
// DidLoadItem and DidUpdateItem store their items under their identifiers; DeleteItem drops the
// entry of its item's identifier. True when the action was one of them. The buffer is unshared
// only when the action is one of them.
template <class Item, class Map>
bool reduceReplacingItems(unaflow::CopyOnWrite<Map>& byId, const unaflow::AnyAction& action) {
    if (const auto* loaded = action.as<unaflow::Actions::DidLoadItems<Item>>()) {
        unaflow::insert(byId, loaded->items);
    } else if (const auto* one = action.as<unaflow::Actions::DidLoadItem<Item>>()) {
        unaflow::insert(byId, one->item);
    } else if (const auto* updated = action.as<unaflow::Actions::DidUpdateItem<Item>>()) {
        unaflow::insert(byId, updated->item);
    } else if (const auto* deleted = action.as<unaflow::Actions::DeleteItem<Item>>()) {
        byId.mutate().erase(unaflow::identifierOf(deleted->item));
    } else {
        return false;
    }
    return true;
}

}  // namespace tessaloom::detail
