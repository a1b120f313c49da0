/*
 * Checks how catalog records from the backend become the app's models, how these are stored as
 * JSON, and how they are kept in lookup forms. Storable records go through fromStorable, where
 * unrecognised text falls back to a default and does not fail. The models then survive an encode
 * and decode unchanged. AllSectionItems and AllSettingsLinks take load and delete actions through
 * reduce and hold items in byId, which is why the distinct keys of SectionItem matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseKit/Faking.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONEncoder.h"
#include "Code/Common/Catalog/CatalogForms.h"
#include "Code/Common/Catalog/PluginSortedType.h"
#include "Code/Common/Catalog/SettingsLink.h"
#include "Code/Common/Models/Section.h"
#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidLoadItems.h"

namespace tessaloom {
namespace {

// These types must be able to produce sample values; the JSON round trip below builds its Category
// that way.
static_assert(basekit::Faking<Category> && basekit::Faking<SectionItem> && basekit::Faking<SettingsLink>);

// Builds a record in which only the two texts vary. The count of 12 is deliberately unrelated to
// items, which stays empty until a test fills it.
api::SectionStorable sectionStorable(std::string itemsType, std::string viewType) {
    api::SectionStorable storable;
    storable.id = 7;
    storable.name = "Popular";
    storable.itemsType = std::move(itemsType);
    storable.viewType = std::move(viewType);
    storable.itemsCount = 12;
    return storable;
}

TEST(SectionTest, ItemsTypeFromExactRawTextsOnly) {
    // Matching is case-sensitive: "Plugins" and the empty text end as undefined, just like the
    // literal "undefined".
    const std::vector<std::pair<std::string, SectionType>> cases{{"plugins", SectionType::plugins},
                                                                 {"categories", SectionType::categories},
                                                                 {"undefined", SectionType::undefined},
                                                                 {"Plugins", SectionType::undefined},
                                                                 {"", SectionType::undefined}};
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(Section::fromStorable(sectionStorable(raw, "small")).itemsType, expected) << raw;
    }
}

TEST(SectionTest, OnlyExactLargeViewGivesLargeCards) {
    // Small is the fallback: "LARGE" and the empty text are not errors, they simply do not ask for
    // large cards.
    const std::vector<std::pair<std::string, SectionSize>> cases{
        {"large", SectionSize::large}, {"LARGE", SectionSize::small}, {"small", SectionSize::small}, {"", SectionSize::small}};
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(Section::fromStorable(sectionStorable("plugins", raw)).sectionSize, expected) << raw;
    }
}

TEST(SectionTest, ItemsKeepBackendOrderAndCountIsTheBackendsOwn) {
    auto storable = sectionStorable("categories", "small");
    api::CategoryStorable category;
    category.id = 3;
    api::PluginStorable plugin;
    plugin.id = 4;
    // The type fields are crossed on purpose: the plugin is labelled as a category and the
    // category as a plugin, so a conversion that trusted the label would be caught.
    storable.items = {{api::SectionItemStorableValue::plugin(plugin), api::SectionItemType::category},
                      {api::SectionItemStorableValue::category(category), api::SectionItemType::plugin}};
    const auto section = Section::fromStorable(storable);
    ASSERT_EQ(section.items.size(), 2u);
    // The record's own kind wins over the separate type field.
    ASSERT_NE(section.items[0].plugin(), nullptr);
    EXPECT_EQ(section.items[0].plugin()->id, Plugin::Id{4});
    // ASSERT and not EXPECT, because the next line dereferences the pointer and must not run when
    // it is null.
    ASSERT_NE(section.items[1].category(), nullptr);
    EXPECT_EQ(section.items[1].category()->id, Category::Id{3});
    // Two items were supplied but 12 is kept, so itemsCount must not be used as the size of items.
    EXPECT_EQ(section.itemsCount, 12);
}

TEST(SectionTest, DifferingOnlyInItemsCountIsUnequal) {
    const auto a = Section::fromStorable(sectionStorable("plugins", "large"));
    auto b = a;
    b.itemsCount += 1;
    EXPECT_NE(a, b);
    // Unequal values may share a hash in general; that these differ shows that itemsCount takes
    // part in it. The next line checks the required half of the contract, that equal values hash
    // equally.
    EXPECT_NE(std::hash<Section>{}(a), std::hash<Section>{}(b));
    EXPECT_EQ(std::hash<Section>{}(a), std::hash<Section>{}(Section(a)));
}

// The ids run from 1 to 5 and each section has a fixed number of items.
TEST(SectionTest, PlaceholdersAreFiveFixedSectionsForTheWholeRun) {
    const auto& first = Section::placeholders();
    ASSERT_EQ(first.size(), 5u);
    const std::vector<std::size_t> itemCounts{2, 4, 4, 4, 3};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].id, Section::Id{static_cast<std::int64_t>(i + 1)});
        EXPECT_EQ(first[i].items.size(), itemCounts[i]);
    }
    EXPECT_EQ(first[0].sectionSize, SectionSize::large);
    EXPECT_EQ(first[1].itemsType, SectionType::categories);
    // A copy is needed: first is a reference, and if the function returns the same object again,
    // comparing with it would prove nothing.
    const auto copy = first;
    EXPECT_EQ(Section::placeholders(), copy);
}

struct CategoryCase {
    std::string typeName;
    PluginType expected;
};

// Title doubles as the fallback, so a type name such as "unknown" still yields a usable category.
TEST(CategoryTest, KindFromTypeName) {
    const std::vector<CategoryCase> cases{{"effect", PluginType::effect},
                                          {"transition", PluginType::transition},
                                          {"title", PluginType::title},
                                          {"Title", PluginType::title},
                                          {"unknown", PluginType::title}};
    for (const auto& c : cases) {
        api::CategoryStorable storable;
        storable.type = api::CategoryType{9, c.typeName};
        EXPECT_EQ(Category::fromStorable(storable).type, c.expected) << c.typeName;
    }
}

// The media address has priority and the signed one is used only when it is empty. When both are
// empty the image still exists with an empty path, which differs from a record without an image,
// where the optional itself is empty.
TEST(CategoryTest, ImagePathFromMediaAddressElseSignedOne) {
    struct ImageCase {
        std::string mediaUrl, signedUrl, expected;
    };
    const std::vector<ImageCase> cases{{"https://m/a.png", "https://s/a.png", "https://m/a.png"},
                                       {"", "https://s/a.png", "https://s/a.png"},
                                       {"", "", ""}};
    for (const auto& c : cases) {
        api::CategoryStorable storable;
        storable.image = api::Media{5, c.mediaUrl, c.signedUrl, "image", false};
        const auto category = Category::fromStorable(storable);
        ASSERT_TRUE(category.image.has_value());
        EXPECT_EQ(category.image->mediaUrlPath, c.expected);
        EXPECT_EQ(category.image->id, basekit::S3MediaResource::Id{5});
    }
    EXPECT_FALSE(Category::fromStorable(api::CategoryStorable{}).image.has_value());
}

TEST(CategoryTest, JsonRoundTripAndAbsentImage) {
    auto withImage = basekit::fakeItem<Category>();
    // Set explicitly so that the text expected in the JSON does not depend on what the sample
    // value contains.
    withImage.type = PluginType::effect;
    const auto json = basekit::JSONEncoder::jsonValue(withImage);
    EXPECT_EQ(json["type"], "effect");
    EXPECT_EQ(basekit::JSONDecoder().decode<Category>(json), withImage);

    auto without = withImage;
    without.image.reset();
    auto plain = basekit::JSONEncoder::jsonValue(without);
    // An absent image is left out of the JSON and not written as null, but reading accepts both
    // forms.
    EXPECT_FALSE(plain.contains("image"));
    EXPECT_EQ(basekit::JSONDecoder().decode<Category>(plain), without);
    plain["image"] = nullptr;
    EXPECT_EQ(basekit::JSONDecoder().decode<Category>(plain), without);
}

TEST(SettingsLinkTest, JsonRoundTrip) {
    const SettingsLink link{SettingsLink::Id{8}, "Help", "https://example.com/help"};
    const auto json = basekit::JSONEncoder::jsonValue(link);
    // The id is stored as an object with a value member and not as a bare number, so anything
    // reading this JSON must go one level deeper.
    EXPECT_EQ(json["id"]["value"], 8);
    EXPECT_EQ(basekit::JSONDecoder().decode<SettingsLink>(json), link);
}

// Plugins and categories are numbered independently and can share a number. The kind is part of
// the key text, so plugin 42 and category 42 do not overwrite each other in a map.
TEST(SectionItemTest, PluginAndCategoryWithTheSameNumberHaveDistinctKeys) {
    Plugin plugin;
    plugin.id = Plugin::Id{42};
    Category category;
    category.id = Category::Id{42};
    EXPECT_EQ(SectionItem{plugin}.id().value, "pluginId(value: 42)");
    EXPECT_EQ(SectionItem{category}.id().value, "categoryId(value: 42)");
}

TEST(PluginSortedTypeTest, FromExactSortByValues) {
    // The raw values are those of the sort parameter, not the enumerator names: zToA is written
    // "from_z_to_a".
    EXPECT_EQ(pluginSortedTypeFromRawValue("newest"), PluginSortedType::newest);
    EXPECT_EQ(pluginSortedTypeFromRawValue("from_z_to_a"), PluginSortedType::zToA);
    EXPECT_EQ(pluginSortedTypeFromRawValue("Newest"), std::nullopt);
    EXPECT_EQ(titleKey(PluginSortedType::aToZ), "pluginFilter_aToZ");
}

// Sets only the id and the name, the two things the tests of the form look at.
SectionItem pluginItem(std::int64_t id, std::string name) {
    Plugin plugin;
    plugin.id = Plugin::Id{id};
    plugin.name = std::move(name);
    return SectionItem{plugin};
}

// Loading sections flattens their items into one map. Three items arrive with the ids 1, 2 and 1,
// so two entries remain, and id 1 holds "new" because the second section is processed later.
TEST(AllSectionItemsTest, LaterSectionsItemWinsAndUnknownDeleteChangesNothing) {
    Section first;
    first.id = Section::Id{1};
    first.items = {pluginItem(1, "old"), pluginItem(2, "two")};
    Section second;
    second.id = Section::Id{2};
    second.items = {pluginItem(1, "new")};

    auto form = AllSectionItems::initial();
    form.reduce(unaflow::AnyAction(unaflow::Actions::DidLoadItems<Section>({first, second}, unaflow::AnyHashable(std::string("any")), true)));
    ASSERT_EQ(form.byId.size(), 2u);
    // The key depends on the id and not the name, so an item with an empty name is enough for the
    // lookup.
    EXPECT_EQ(form.byId.at(pluginItem(1, "").id()).plugin()->name, "new");

    const auto before = form;
    form.reduce(unaflow::AnyAction(unaflow::Actions::DeleteItem<SectionItem>(pluginItem(99, "stranger"))));
    EXPECT_EQ(form, before);
    // Deletion also goes by id: the stored item is called "two", yet a nameless one with id 2
    // removes it.
    form.reduce(unaflow::AnyAction(unaflow::Actions::DeleteItem<SectionItem>(pluginItem(2, ""))));
    EXPECT_EQ(form.byId.size(), 1u);
}

TEST(AllSettingsLinksTest, LoadReplacesAndUnknownDeleteChangesNothing) {
    auto form = AllSettingsLinks::initial();
    const SettingsLink a{SettingsLink::Id{1}, "A", "a"};
    const SettingsLink a2{SettingsLink::Id{1}, "A2", "a2"};
    // Both links have id 1, so a single entry remains and it is the later one, a2.
    form.reduce(unaflow::AnyAction(unaflow::Actions::DidLoadItems<SettingsLink>({a, a2}, unaflow::AnyHashable(1), false)));
    ASSERT_EQ(form.byId.size(), 1u);
    EXPECT_EQ(form.byId.at(SettingsLink::Id{1}), a2);
    const auto before = form;
    // Id 5 was not loaded; deleting it must leave the form equal to its earlier copy and not fail.
    form.reduce(unaflow::AnyAction(unaflow::Actions::DeleteItem<SettingsLink>(SettingsLink{SettingsLink::Id{5}, "", ""})));
    EXPECT_EQ(form, before);
}

}  // namespace
}  // namespace tessaloom
