/*
 * Pins down how the generic actions compare and how they print. Values are compared directly and,
 * in places, wrapped in AnyAction, since equality and text form must survive the wrapping.
 * Identifiers can be of different types, and the type counts as much as the value. The text tests
 * compare whole strings, so a change in spacing, quoting or field order fails them. The small
 * entities and the root identifier at the top supply the sample values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/actions/ApplicationDidReceiveMemoryWarning.h"
#include "Unaflow/actions/DeleteItem.h"
#include "Unaflow/actions/DidCancelEffect.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedByParents.h"
#include "Unaflow/actions/DidLoadNestedItem.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/Message.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace catalog {

// Sample entity for the action templates. Actions print it through description(), so Plugin{1,
// "Glow"} appears as Plugin(Glow), without its id.
struct Plugin {
    // Separate from the int field id. The nested actions take it as the parent's key, and its full
    // name catalog::Plugin::Id shows in their list texts.
    struct Id {
        int value = 0;
        friend bool operator==(const Id&, const Id&) = default;
    };
    int id = 0;
    std::string name;
    std::string description() const { return "Plugin(" + name + ")"; }
    friend bool operator==(const Plugin&, const Plugin&) = default;
};

// A second item type, used to show that lists of different entities are different actions.
struct Category {
    int id = 0;
    friend bool operator==(const Category&, const Category&) = default;
};

// Serves as a type argument for ResetForm; no test builds a value of it.
struct SearchForm {
    int query = 0;
    friend bool operator==(const SearchForm&, const SearchForm&) = default;
};

}  // namespace catalog

// Lets Plugin::Id be a key in hashed containers. It hashes the one field that equality compares,
// so equal ids get equal hashes.
template <>
struct std::hash<catalog::Plugin::Id> {
    std::size_t operator()(const catalog::Plugin::Id& id) const noexcept { return std::hash<int>{}(id.value); }
};

namespace {

using catalog::Category;
using catalog::Plugin;
using unaflow::AnyAction;

// A typed identifier. The tests set it against the plain text "RootFlow" to show that the same
// letters in another type are another identifier.
const Flows::Id rootFlow{"RootFlow"};

TEST(ErrorAction, CodeComesFromTheGivenCodeTheTextsHashOrTheFixedValue) {
    // Computed at run time because the values of std::hash depend on the implementation; a number
    // written here would hold for one library only.
    const auto hashOf = [](const std::string& text) { return static_cast<std::int64_t>(std::hash<std::string>{}(text)); };
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::int64_t> code;
        std::optional<std::string> storedText;
        std::int64_t storedCode;
    };
    // The code is chosen in order: a given code, else the hash of the text, else -1001 when there
    // is no text at all. A given 0 still counts as given, so the last row expects 0 and not a
    // hash.
    const std::vector<Case> cases = {
        {"no text, no code", std::nullopt, std::nullopt, std::nullopt, -1001},
        {"empty text is absent but hashed", std::string(), std::nullopt, std::nullopt, hashOf("")},
        {"text, no code", "Network down", std::nullopt, "Network down", hashOf("Network down")},
        {"given code wins over the text", "Unauthorized", 401, "Unauthorized", 401},
        {"given code without text", std::nullopt, 7, std::nullopt, 7},
        {"given code with empty text", std::string(), 0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const unaflow::Actions::Error error(c.text, rootFlow, c.code);
        EXPECT_EQ(error.error, c.storedText) << c.name;
        EXPECT_EQ(error.code, c.storedCode) << c.name;
        EXPECT_EQ(error.errorDescription(), c.storedText) << c.name;
    }
    // Empty text is stored as absent but still takes the hash path, so its code must differ from
    // the one kept for no text.
    EXPECT_NE(unaflow::Actions::Error("", rootFlow).code, unaflow::Actions::Error::codeWithoutText);
}

TEST(ErrorAction, EqualityIgnoresCodeAndMetaButNotTheIdentifiersType) {
    const unaflow::Actions::Error plain("Failed", rootFlow);
    // Same text and identifier as plain, but with code 500 and a meta entry. These extras must not
    // affect equality, neither directly nor inside AnyAction.
    const unaflow::Actions::Error withExtras("Failed", rootFlow, 500, unaflow::Actions::Error::Meta{{"attempt", 3}});
    EXPECT_EQ(plain, withExtras);
    EXPECT_EQ(AnyAction(plain), AnyAction(withExtras));

    // The letters match, but a std::string is not a Flows::Id. The next two lines keep the type
    // and change the identifier's value, then the text.
    EXPECT_NE(plain, unaflow::Actions::Error("Failed", std::string("RootFlow")));
    EXPECT_NE(plain, unaflow::Actions::Error("Failed", Flows::Id{"OtherFlow"}));
    EXPECT_NE(plain, unaflow::Actions::Error("Other", rootFlow));
    // Both texts are stored as absent. The codes differ, -1001 against a hash, and are not
    // compared.
    EXPECT_EQ(unaflow::Actions::Error(std::nullopt, rootFlow), unaflow::Actions::Error("", rootFlow));
}

TEST(ErrorAction, IsAnErrorValueWhoseDescriptionIsItsText) {
    try {
        throw unaflow::Actions::Error("Session expired", rootFlow);
    } catch (const unaflow::LocalizedError& error) {
        // Caught through a reference to the base type, so the text must be reachable without
        // knowing the concrete action.
        EXPECT_EQ(error.localizedDescription(), "Session expired");
        EXPECT_STREQ(error.what(), "Session expired");
    }
    const unaflow::Actions::Error silent(std::nullopt, rootFlow);
    // A missing text reads as an empty string here, while errorDescription() keeps it absent.
    // Callers that must tell the two apart need the latter.
    EXPECT_EQ(silent.localizedDescription(), "");
    EXPECT_EQ(silent.errorDescription(), std::nullopt);

    // The text follows the field, also after a change.
    unaflow::Actions::Error changed("old", rootFlow);
    changed.error = "new";
    // A text copied once at construction would still read "old" here.
    EXPECT_STREQ(changed.what(), "new");
}

TEST(MessageAction, EmptyTextIsAbsent) {
    EXPECT_EQ(unaflow::Actions::Message("", rootFlow).message, std::nullopt);
    EXPECT_EQ(unaflow::Actions::Message(std::nullopt, rootFlow).message, std::nullopt);
    EXPECT_EQ(unaflow::Actions::Message("Saved", rootFlow).message, "Saved");
    // Equal because the constructor has already turned the empty text into an absent one.
    EXPECT_EQ(unaflow::Actions::Message("", rootFlow), unaflow::Actions::Message(std::nullopt, rootFlow));
    EXPECT_NE(unaflow::Actions::Message("Saved", rootFlow), unaflow::Actions::Message("Saved", "RootFlow"));
}

TEST(EntityActions, AbsentAndPresentIdentifiersDiffer) {
    const Plugin plugin{7, "Glow"};
    // A missing identifier is a value of its own: it equals another missing one, as checked below,
    // but not a present one.
    EXPECT_NE(unaflow::Actions::DidLoadItem(plugin), unaflow::Actions::DidLoadItem(plugin, rootFlow));
    EXPECT_EQ(unaflow::Actions::DidLoadItem(plugin, rootFlow), unaflow::Actions::DidLoadItem(plugin, rootFlow));
    EXPECT_NE(unaflow::Actions::DidLoadItem(plugin, rootFlow), unaflow::Actions::DidLoadItem(plugin, "RootFlow"));
    EXPECT_EQ(unaflow::Actions::DidLoadItem(plugin), unaflow::Actions::DidLoadItem(plugin));
    EXPECT_NE(unaflow::Actions::DidUpdateItem(plugin), unaflow::Actions::DidUpdateItem(plugin, 1));
    // The names are the same, so the ids 7 and 8 alone tell the plugins apart.
    EXPECT_NE(unaflow::Actions::DeleteItem(plugin), unaflow::Actions::DeleteItem(Plugin{8, "Glow"}));

    EXPECT_EQ(unaflow::Actions::DidLoadNestedItem(Plugin::Id{1}, std::string("preview")),
              unaflow::Actions::DidLoadNestedItem(Plugin::Id{1}, std::string("preview")));
    // Here the parent differs, 1 against 2; in the next check the parent and item agree and only
    // the identifier is added.
    EXPECT_NE(unaflow::Actions::DidLoadNestedItem(Plugin::Id{1}, std::string("preview")),
              unaflow::Actions::DidLoadNestedItem(Plugin::Id{2}, std::string("preview")));
    EXPECT_NE(unaflow::Actions::DidLoadNestedItem(Plugin::Id{1}, std::string("preview")),
              unaflow::Actions::DidLoadNestedItem(Plugin::Id{1}, std::string("preview"), rootFlow));
}

// Each inequality changes one thing in the first list: the flag that picks the text form, the
// order of the items, or the type of the identifier. Even the flag, which affects printing, is
// part of equality.
TEST(EntityActions, ListsCompareItemsIdentifierAndTextForm) {
    const std::vector<Plugin> plugins{{1, "Glow"}, {2, "Blur"}};
    EXPECT_EQ(unaflow::Actions::DidLoadItems(plugins, rootFlow, true), unaflow::Actions::DidLoadItems(plugins, rootFlow, true));
    EXPECT_NE(unaflow::Actions::DidLoadItems(plugins, rootFlow, true), unaflow::Actions::DidLoadItems(plugins, rootFlow, false));
    EXPECT_NE(unaflow::Actions::DidLoadItems(plugins, rootFlow, true),
              unaflow::Actions::DidLoadItems(std::vector<Plugin>{{2, "Blur"}, {1, "Glow"}}, rootFlow, true));
    EXPECT_NE(unaflow::Actions::DidLoadItems(plugins, rootFlow, true), unaflow::Actions::DidLoadItems(plugins, "RootFlow", true));

    using Nested = unaflow::Actions::DidLoadNestedItems<Plugin::Id, std::string>;
    EXPECT_NE(Nested(Plugin::Id{1}, {"a"}, true), Nested(Plugin::Id{1}, {"a"}, false));
    EXPECT_NE(Nested(Plugin::Id{1}, {"a"}, true), Nested(Plugin::Id{2}, {"a"}, true));
    // The identifier is optional and goes between the items and the flag.
    EXPECT_NE(Nested(Plugin::Id{1}, {"a"}, true), Nested(Plugin::Id{1}, {"a"}, rootFlow, true));
}

TEST(EntityActions, TheItemTypeIsPartOfTheAddress) {
    const AnyAction plugins = unaflow::Actions::DidLoadItems(std::vector<Plugin>{{1, "Glow"}}, rootFlow, true);
    const AnyAction categories = unaflow::Actions::DidLoadItems(std::vector<Category>{{1}}, rootFlow, true);
    // as() returns null unless the whole type matches, item type included. A handler for plugin
    // lists therefore does not see a list of categories.
    EXPECT_NE(plugins.as<unaflow::Actions::DidLoadItems<Plugin>>(), nullptr);
    EXPECT_EQ(plugins.as<unaflow::Actions::DidLoadItems<Category>>(), nullptr);
    EXPECT_EQ(categories.as<unaflow::Actions::DidLoadItems<Plugin>>(), nullptr);
    EXPECT_NE(plugins, categories);
}

TEST(OtherActions, CompareByTheirFields) {
    // There are no fields to compare, so two resets of the same form type are equal.
    EXPECT_EQ(unaflow::Actions::ResetForm<catalog::SearchForm>(), unaflow::Actions::ResetForm<catalog::SearchForm>());
    EXPECT_EQ(AnyAction(unaflow::Actions::ResetForm<catalog::SearchForm>()), AnyAction(unaflow::Actions::ResetForm<catalog::SearchForm>()));
    EXPECT_EQ(unaflow::Actions::ApplicationDidReceiveMemoryWarning(), unaflow::Actions::ApplicationDidReceiveMemoryWarning());

    EXPECT_EQ(unaflow::Actions::LoadPage(2, rootFlow), unaflow::Actions::LoadPage(2, rootFlow));
    EXPECT_NE(unaflow::Actions::LoadPage(2, rootFlow), unaflow::Actions::LoadPage(3, rootFlow));
    EXPECT_NE(unaflow::Actions::LoadPage(2, rootFlow), unaflow::Actions::LoadPage(2, "RootFlow"));

    EXPECT_EQ(unaflow::Actions::SetPaginationItems(std::vector<int>{1, 2}, rootFlow), unaflow::Actions::SetPaginationItems(std::vector<int>{1, 2}, rootFlow));
    // The same numbers in another order are a different page content.
    EXPECT_NE(unaflow::Actions::SetPaginationItems(std::vector<int>{1, 2}, rootFlow), unaflow::Actions::SetPaginationItems(std::vector<int>{2, 1}, rootFlow));

    enum class Cancel { download, upload };
    EXPECT_EQ(unaflow::Actions::DidCancelEffect(Cancel::download), unaflow::Actions::DidCancelEffect(Cancel::download));
    EXPECT_NE(unaflow::Actions::DidCancelEffect(Cancel::download), unaflow::Actions::DidCancelEffect(Cancel::upload));
    // Cancel::download also has the value 0, yet an enumerator and an int are different
    // identifiers.
    EXPECT_NE(unaflow::Actions::DidCancelEffect(Cancel::download), unaflow::Actions::DidCancelEffect(0));
}

// The short form stays on one line with the count and at most the first item: two plugins give
// count: 2 but only Plugin(Glow). The long form puts each item on its own line after five tabs and
// ends with a line break, which an empty list keeps too.
TEST(TextForms, ListDeliveriesAreGolden) {
    const std::vector<Plugin> plugins{{1, "Glow"}, {2, "Blur"}};
    struct Case {
        const char* name;
        // Held as AnyAction so that actions of different types fit in one table and print through
        // the wrapper.
        AnyAction action;
        std::string expected;
    };
    using Nested = unaflow::Actions::DidLoadNestedItems<Plugin::Id, Plugin>;
    using ByParents = unaflow::Actions::DidLoadNestedByParents<Plugin::Id, std::string>;
    // In the rows by parents, prefix(1) limits the parents and not their values: the single parent
    // shows both "a" and "b". Its key prints as the bare type name Id, so the number 3 is not in
    // the text.
    const std::vector<Case> cases = {
        {"long", unaflow::Actions::DidLoadItems(plugins, rootFlow, false),
         "DidLoadItems<Plugin>(itemsCount: 2, items:\n\t\t\t\t\tPlugin(Glow)\n\t\t\t\t\tPlugin(Blur))\n"},
        {"short", unaflow::Actions::DidLoadItems(plugins, rootFlow, true), "DidLoadItems<Plugin>(count: 2, prefix(1): [Plugin(Glow)])"},
        {"short and empty", unaflow::Actions::DidLoadItems(std::vector<Plugin>{}, rootFlow, true),
         "DidLoadItems<Plugin>(count: 0, prefix(1): [])"},
        {"long and empty", unaflow::Actions::DidLoadItems(std::vector<Plugin>{}, rootFlow, false),
         "DidLoadItems<Plugin>(itemsCount: 0, items:\n\t\t\t\t\t)\n"},
        {"texts are quoted", unaflow::Actions::DidLoadItems(std::vector<std::string>{"a\"b"}, rootFlow, true),
         "DidLoadItems<basic_string<char>>(count: 1, prefix(1): [\"a\\\"b\"])"},
        {"nested names the parent type", Nested(Plugin::Id{3}, plugins, true),
         "DidLoadNestedItems<Plugin> Parent catalog::Plugin::Id(count: 2, prefix(1): [Plugin(Glow)])"},
        {"nested long", Nested(Plugin::Id{3}, {plugins[1]}, false),
         "DidLoadNestedItems<Plugin> Parent catalog::Plugin::Id(itemsCount: 1, items:\n\t\t\t\t\tPlugin(Blur))\n"},
        {"by parents, short", ByParents({{Plugin::Id{3}, {"a", "b"}}}, true),
         "DidLoadNestedByParents<basic_string<char>> Parent catalog::Plugin::Id(parentCount: 1, prefix(1): "
         "[(key: Id, value: [\"a\", \"b\"])])"},
        {"by parents, short and empty", ByParents({}, true),
         "DidLoadNestedByParents<basic_string<char>> Parent catalog::Plugin::Id(parentCount: 0, prefix(1): [])"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.action.description(), c.expected) << c.name;
}

TEST(TextForms, OtherActionsPrintTheirFields) {
    EXPECT_EQ(AnyAction(unaflow::Actions::Error("Failed", rootFlow, 3)).description(),
              "Error(error: \"Failed\", id: Id(value: \"RootFlow\"), code: 3)");
    // A missing text prints as nil with the fixed code. A plain string identifier is just quoted,
    // while a Flows::Id prints as Id(value: ...).
    EXPECT_EQ(AnyAction(unaflow::Actions::Error(std::nullopt, "RootFlow")).description(),
              "Error(error: nil, id: \"RootFlow\", code: -1001)");
    // The page number is the first constructor argument but the last field printed.
    EXPECT_EQ(AnyAction(unaflow::Actions::LoadPage(2, rootFlow)).description(), "LoadPage(id: Id(value: \"RootFlow\"), pageNumber: 2)");
    EXPECT_EQ(AnyAction(unaflow::Actions::DidLoadItem(Plugin{1, "Glow"})).description(), "DidLoadItem<Plugin>(item: Plugin(Glow), id: nil)");
    // With no fields to print, the parentheses are left out as well.
    EXPECT_EQ(AnyAction(unaflow::Actions::ResetForm<catalog::SearchForm>()).description(), "ResetForm<SearchForm>");
}

// An entity holding a secret prints it only through its own description, which redacts it.
struct User {
    int id = 0;
    std::string token;
    // Both fields go through the same field() call, yet the id prints as 4 and the token as
    // <redacted>. A description that joined the strings by hand would not get this.
    std::string description() const { return unaflow::RecordDescription("User").field("id", id).field("token", token).str(); }
    friend bool operator==(const User&, const User&) = default;
};

TEST(TextForms, EntitiesWithSecretsStayRedacted) {
    // The secret sits two levels down, in an entity within an action within AnyAction, and each
    // level builds on the text of the one below.
    const std::string text = AnyAction(unaflow::Actions::DidUpdateItem(User{4, "s3cr3t"}, rootFlow)).description();
    EXPECT_EQ(text, "DidUpdateItem<User>(item: User(id: 4, token: <redacted>), id: Id(value: \"RootFlow\"))");
    // Looks for the secret itself as well, so the check still holds if the expected text above is
    // changed later.
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
}

}  // namespace
