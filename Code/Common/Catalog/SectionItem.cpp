/*
 * Builds section items from wire records or fakes, and derives their identifier, log text and hash
 * from the kind of entity held.
 */
#include "Code/Common/Catalog/SectionItem.h"

#include "BaseKit/Faking.h"
#include "BaseKit/Hashing.h"

namespace tessaloom {

SectionItem SectionItem::fromStorable(const api::SectionItemStorable& storable) {
    if (const auto* category = storable.value.categoryItem()) return SectionItem{Category::fromStorable(*category)};
    // Without a category the record must hold a plugin, since the pointer is dereferenced
    // unchecked.
    return SectionItem{Plugin(*storable.value.pluginItem())};
}

SectionItem SectionItem::makeFake() { return SectionItem{basekit::fakeItem<Plugin>()}; }

SectionItem::Id SectionItem::id() const {
    if (const auto* held = category()) return Id{"category" + held->id.description()};
    return Id{"plugin" + std::get<Plugin>(value).id.description()};
}

std::string describe(const SectionItem& item) { return "SectionItem(" + item.id().value + ")"; }

}  // namespace tessaloom

std::size_t std::hash<tessaloom::SectionItem>::operator()(const tessaloom::SectionItem& item) const noexcept {
    std::size_t seed = 0;
    // The kind is mixed in first, matching equality, which also compares the variant's index
    // before its content.
    basekit::hashInto(seed, item.value.index());
    if (const auto* category = item.category()) basekit::hashInto(seed, *category);
    else basekit::hashInto(seed, std::get<tessaloom::Plugin>(item.value));
    return seed;
}
