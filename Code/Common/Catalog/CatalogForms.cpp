/*
 * Keeps dictionaries of section items and settings links up to date from the actions passing
 * through the store. Both go through one template that handles loads, updates and deletions of a
 * single item type. Section items have a second source, the loaded sections, tried only when the
 * template did not recognise the action.
 */
#include "Code/Common/Catalog/CatalogForms.h"

#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/entities/Identifiable.h"

namespace tessaloom {

namespace {

// The item-level cases both dictionaries share; true when the action was one of them.
template <class Item, class Map>
bool reduceItems(Map& byId, const unaflow::AnyAction& action) {
    // Insert or replace: when one load lists an identifier twice, the later copy stays.
    const auto store = [&byId](const Item& item) { byId.insert_or_assign(unaflow::identifierOf(item), item); };
    if (const auto* loaded = action.as<unaflow::Actions::DidLoadItems<Item>>()) {
        for (const auto& item : loaded->items) store(item);
    } else if (const auto* one = action.as<unaflow::Actions::DidLoadItem<Item>>()) {
        store(one->item);
    } else if (const auto* updated = action.as<unaflow::Actions::DidUpdateItem<Item>>()) {
        store(updated->item);
    } else if (const auto* deleted = action.as<unaflow::Actions::DeleteItem<Item>>()) {
        // Only the identifier counts, so a stale copy still deletes its entry, and an identifier
        // not stored changes nothing.
        byId.erase(unaflow::identifierOf(deleted->item));
    } else {
        return false;
    }
    return true;
}

}  // namespace

void AllSectionItems::reduce(const unaflow::AnyAction& action) {
    if (reduceItems<SectionItem>(byId, action)) return;
    if (const auto* sections = action.as<unaflow::Actions::DidLoadItems<Section>>()) {
        for (const auto& section : sections->items) {
            // The section itself is not kept; an item found in two sections ends as one entry.
            for (const auto& item : section.items) byId.insert_or_assign(item.id(), item);
        }
    }
}

void AllSettingsLinks::reduce(const unaflow::AnyAction& action) { reduceItems<SettingsLink>(byId, action); }

}  // namespace tessaloom
