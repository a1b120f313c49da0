/*
 * Builds the sections of the main catalog, either from the backend's record or as a fixed set
 * shown during loading. The conversion maps the record's texts to enumerators and passes the items
 * on in order through SectionItem, while the placeholders fill the same members by position with
 * fake items. The log text and the hash work on either kind of section.
 */
#include "Code/Common/Models/Section.h"

#include "BaseKit/Faking.h"
#include "BaseKit/Hashing.h"

namespace tessaloom {

std::string_view rawValue(SectionType type) {
    switch (type) {
        case SectionType::plugins: return "plugins";
        case SectionType::categories: return "categories";
        case SectionType::undefined: break;
    }
    // Serves undefined and also a value outside the enumeration.
    return "undefined";
}

Section Section::fromStorable(const api::SectionStorable& storable) {
    Section section;
    section.id = Id{storable.id};
    section.name = storable.name;
    // The text alone decides the type; it is not checked against the items converted below.
    if (storable.itemsType == "plugins") section.itemsType = SectionType::plugins;
    else if (storable.itemsType == "categories") section.itemsType = SectionType::categories;
    else section.itemsType = SectionType::undefined;
    section.sectionSize = storable.viewType == "large" ? SectionSize::large : SectionSize::small;
    section.itemsCount = storable.itemsCount;
    section.items.reserve(storable.items.size());
    for (const auto& item : storable.items) section.items.push_back(SectionItem::fromStorable(item));
    return section;
}

namespace {

// Each item comes from its own request for a fake list, so their identifiers differ.
std::vector<SectionItem> fakePluginItems(int count) {
    std::vector<SectionItem> items;
    for (int i = 0; i < count; ++i) items.push_back(SectionItem{basekit::fakeItem<Plugin>()});
    return items;
}

std::vector<SectionItem> fakeCategoryItems(int count) {
    std::vector<SectionItem> items;
    for (int i = 0; i < count; ++i) items.push_back(SectionItem{basekit::fakeItem<Category>()});
    return items;
}

}  // namespace

// Counts are set apart from the items, as in a real section that holds only its first few: the
// first placeholder counts 3 and holds 2, the last counts 4 and holds 3.
const std::vector<Section>& Section::placeholders() {
    // A function-local static: made once, thread-safe, kept until the program ends.
    static const std::vector<Section> sections{
        Section{Id{1}, "Featured Final Cut Pro Templates", SectionType::plugins, SectionSize::large, 3, fakePluginItems(2)},
        Section{Id{2}, "Popular Titles", SectionType::categories, SectionSize::small, 4, fakeCategoryItems(4)},
        Section{Id{3}, "Popular Effects", SectionType::categories, SectionSize::small, 4, fakeCategoryItems(4)},
        Section{Id{4}, "Popular Transitions", SectionType::categories, SectionSize::small, 4, fakeCategoryItems(4)},
        Section{Id{5}, "More Final Cut Pro Plugins", SectionType::plugins, SectionSize::small, 4, fakePluginItems(3)},
    };
    return sections;
}

// Gives the number of items held instead of listing them, so the last placeholder ends in
// "itemsCount: 4, items: 3)".
std::string describe(const Section& section) {
    return "Section(id: " + section.id.description() + ", name: \"" + section.name + "\", itemsCount: " +
           std::to_string(section.itemsCount) + ", items: " + std::to_string(section.items.size()) + ")";
}

}  // namespace tessaloom

std::size_t std::hash<tessaloom::Section>::operator()(const tessaloom::Section& section) const noexcept {
    std::size_t seed = 0;
    basekit::hashInto(seed, section.id);
    basekit::hashInto(seed, section.name);
    // The enumerators are hashed through their raw texts, so each type and size needs a distinct
    // text to tell sections apart here; equality compares the enumerators themselves.
    basekit::hashInto(seed, rawValue(section.itemsType));
    basekit::hashInto(seed, rawValue(section.sectionSize));
    basekit::hashInto(seed, section.itemsCount);
    basekit::hashInto(seed, section.items);
    return seed;
}
