/*
 * Collects categories from the actions that carry them, directly or inside sections and section
 * items. Each action is handled by the first branch that recognises its type, and an action no
 * branch recognises changes nothing. The shared reduction for plain category actions sits in the
 * middle of the chain and both tests and applies.
 */
#include "Code/Common/Entities/AllCategories.h"

#include "Code/Common/Catalog/SectionItem.h"
#include "Code/Common/Entities/EntityReduction.h"
#include "Code/Common/Models/Section.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/entities/DictionaryAppend.h"

namespace tessaloom {

namespace {

void insertCategoriesOf(std::unordered_map<Category::Id, Category>& byId, const std::vector<SectionItem>& items) {
    for (const auto& item : items) {
        // An item that holds no category gives null and is passed over.
        if (const Category* category = item.category()) unaflow::insert(byId, *category);
    }
}

}  // namespace

void AllCategories::reduce(const unaflow::AnyAction& action) {
    if (const auto* sections = action.as<unaflow::Actions::DidLoadItems<Section>>()) {
        // mutate() is called once per section, so an empty list leaves the buffer shared.
        for (const auto& section : sections->items) insertCategoriesOf(byId.mutate(), section.items);
    } else if (const auto* section = action.as<unaflow::Actions::DidLoadItem<Section>>()) {
        insertCategoriesOf(byId.mutate(), section->item.items);
    } else if (detail::reduceReplacingItems<Category>(byId, action)) {
        // The helper has already stored or erased the categories when it returns true.
        return;
    } else if (const auto* nested = action.as<unaflow::Actions::DidLoadNestedItems<PluginType, Category>>()) {
        unaflow::append(byPluginType.mutate(), nested->items, nested->parentId);
    } else if (const auto* items = action.as<unaflow::Actions::DidLoadItems<SectionItem>>()) {
        insertCategoriesOf(byId.mutate(), items->items);
    }
}

}  // namespace tessaloom
