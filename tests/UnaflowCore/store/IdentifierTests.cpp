/*
 * Pins down how types and values turn into the names and text that serve as identifiers and log
 * lines. Compile-time type names come in a short and a qualified form. AnyHashable wraps a value
 * as a key that compares and hashes by both type and value. textForm and RecordDescription produce
 * readable text, the latter hiding sensitive fields. The short type name ties them together, since
 * it also appears in the text of enums and undescribed records. The sample types sit at namespace
 * scope because their spelling and scopes are the input under test, and the tests share no mutable
 * state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/TextForm.h"
#include "UnaflowCore/store/TypeName.h"

// Types named as the rest of the system spells them (misspellings included): their names become flow
// identifiers and queue labels, so a rename must fail here.
struct RootFlow {};
struct FCPXMLConvertionFlow {};
struct SearchPluginsFlow {};
struct PluginTypePluginsFlow {};
struct UserProfileMiddleware {};
struct SelectFileContrainer {};
struct Plugin {};
// Category::Id and Flows::Id both shorten to "Id", so only the qualified name can tell them apart.
struct Category {
    struct Id {};
};
namespace Flows {
struct Id {
    std::string value;
    friend bool operator==(const Id&, const Id&) = default;
};
}  // namespace Flows
template <>
struct std::hash<Flows::Id> {
    // The hash must agree with operator==, or the unordered_set test below could not find its key
    // again. The type plays no part here: Flows::Id{"X"} and the string "X" give the same
    // std::hash value.
    std::size_t operator()(const Flows::Id& id) const noexcept { return std::hash<std::string>{}(id.value); }
};
namespace Actions {
template <class Item>
struct DidLoadItems {};
template <class Parent, class Item>
struct DidLoadNestedItems {};
}  // namespace Actions
namespace Catalog {
template <class T>
struct PagedMiddleware {};
}  // namespace Catalog
namespace {
// Compilers spell an unnamed namespace in different ways; the short name has to come out the same
// with each of them.
struct HiddenFlow {};
enum class CancelId { load, save };
}  // namespace

struct RenamedInCode {};
// The override needs the type to be declared first, and it stands ahead of the tests that ask for
// the name.
UNAFLOW_TYPE_NAME(RenamedInCode, "LegacyName");

namespace {

TEST(TypeName, OwnNamesAreTheDeclaredNamesWithoutScopes) {
    EXPECT_EQ(unaflow::typeName<RootFlow>(), "RootFlow");
    EXPECT_EQ(unaflow::typeName<FCPXMLConvertionFlow>(), "FCPXMLConvertionFlow");
    EXPECT_EQ(unaflow::typeName<SearchPluginsFlow>(), "SearchPluginsFlow");
    EXPECT_EQ(unaflow::typeName<PluginTypePluginsFlow>(), "PluginTypePluginsFlow");
    EXPECT_EQ(unaflow::typeName<UserProfileMiddleware>(), "UserProfileMiddleware");
    EXPECT_EQ(unaflow::typeName<SelectFileContrainer>(), "SelectFileContrainer");
    EXPECT_EQ(unaflow::typeName<Category::Id>(), "Id");
    EXPECT_EQ(unaflow::typeName<Flows::Id>(), "Id");
    EXPECT_EQ(unaflow::typeName<HiddenFlow>(), "HiddenFlow");
}

TEST(TypeName, TemplateArgumentsAreShortenedToo) {
    EXPECT_EQ(unaflow::typeName<Actions::DidLoadItems<Plugin>>(), "DidLoadItems<Plugin>");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_EQ((unaflow::typeName<Actions::DidLoadNestedItems<Category::Id, Plugin>>()), "DidLoadNestedItems<Id, Plugin>");
    EXPECT_EQ(unaflow::typeName<Catalog::PagedMiddleware<Category::Id>>(), "PagedMiddleware<Id>");
}

TEST(TypeName, QualifiedNamesKeepScopes) {
    EXPECT_EQ(unaflow::qualifiedTypeName<Category::Id>(), "Category::Id");
    EXPECT_EQ(unaflow::qualifiedTypeName<Actions::DidLoadItems<Plugin>>(), "Actions::DidLoadItems<Plugin>");
    EXPECT_EQ(unaflow::qualifiedTypeName<RootFlow>(), "RootFlow");
}

// An override is taken as the complete name, so the qualified form adds no scope to it and code
// can rename the type while its identifier stays "LegacyName".
TEST(TypeName, OverrideReplacesBothNames) {
    EXPECT_EQ(unaflow::typeName<RenamedInCode>(), "LegacyName");
    EXPECT_EQ(unaflow::qualifiedTypeName<RenamedInCode>(), "LegacyName");
}

// Raw spellings go straight into ownTypeName, so the result does not depend on which compiler
// builds the test. Scopes are cut from each name separately: "ns::F<const ns::X*, unsigned int>"
// loses both "ns::" but keeps const, the star and the space in "unsigned int".
TEST(TypeName, ShorteningHandlesCompilerSpellings) {
    struct Case {
        const char* spelled;
        const char* own;
    };
    // An enclosing scope goes together with its own brackets, as in "A<B>::Nested" and
    // "test_fn()::Local". Spacing such as "> >" is left as it was spelled.
    const std::vector<Case> cases = {
        {"{anonymous}::Flow", "Flow"},
        {"(anonymous namespace)::Flow", "Flow"},
        {"test_fn()::Local", "Local"},
        {"A<B>::Nested", "Nested"},
        {"std::map<int, std::__cxx11::basic_string<char> >", "map<int, basic_string<char> >"},
        {"ns::F<const ns::X*, unsigned int>", "F<const X*, unsigned int>"},
    };
    for (const auto& c : cases) EXPECT_EQ(unaflow::detail::ownTypeName(c.spelled), c.own) << c.spelled;
}

TEST(AnyHashable, EqualOnlyWhenTypeAndValueAreEqual) {
    const unaflow::AnyHashable flowId = Flows::Id{"RootFlow"};
    EXPECT_EQ(flowId, unaflow::AnyHashable(Flows::Id{"RootFlow"}));
    EXPECT_NE(flowId, unaflow::AnyHashable(Flows::Id{"SignInFlow"}));
    EXPECT_NE(flowId, unaflow::AnyHashable("RootFlow"));
    // The numbers are equal, but int and long are distinct types and no conversion happens before
    // comparing.
    EXPECT_NE(unaflow::AnyHashable(1), unaflow::AnyHashable(1L));
    // CancelId::load has the underlying value 0, yet the enum type keeps it apart from a plain
    // int.
    EXPECT_NE(unaflow::AnyHashable(CancelId::load), unaflow::AnyHashable(0));
    EXPECT_NE(unaflow::AnyHashable(CancelId::load), unaflow::AnyHashable(CancelId::save));
    // A string literal and a std::string make the same key, so callers may mix the two freely.
    EXPECT_EQ(unaflow::AnyHashable("X"), unaflow::AnyHashable(std::string("X")));
}

// Comparing with a plain value follows the same type-and-value rule in either operand order,
// without the caller wrapping the value first.
TEST(AnyHashable, ComparesWithPlainValuesAlsoThroughOptional) {
    const unaflow::AnyHashable flowId = Flows::Id{"RootFlow"};
    EXPECT_TRUE(flowId == (Flows::Id{"RootFlow"}));
    EXPECT_TRUE((Flows::Id{"RootFlow"}) == flowId);
    EXPECT_FALSE(flowId == std::string("RootFlow"));
    EXPECT_FALSE(unaflow::AnyHashable("RootFlow") == (Flows::Id{"RootFlow"}));
    EXPECT_TRUE(unaflow::AnyHashable("RootFlow") == "RootFlow");
    // A text held in a pointer variable is still a text, not a pointer value.
    const char* searchForm = "SearchForm";
    EXPECT_TRUE(unaflow::AnyHashable("SearchForm") == searchForm);
    EXPECT_TRUE(searchForm == unaflow::AnyHashable(std::string("SearchForm")));
    EXPECT_TRUE(std::optional<unaflow::AnyHashable>(searchForm) == searchForm);
    EXPECT_FALSE(flowId == searchForm);

    // An empty optional is simply unequal to a plain value; nothing is unwrapped and nothing
    // throws.
    std::optional<unaflow::AnyHashable> absent;
    std::optional<unaflow::AnyHashable> present = flowId;
    EXPECT_FALSE(absent == (Flows::Id{"RootFlow"}));
    EXPECT_TRUE(present == (Flows::Id{"RootFlow"}));
    EXPECT_FALSE(present == std::string("RootFlow"));
}

TEST(AnyHashable, HashesByTypeAndValueAndGivesBackTheValue) {
    std::unordered_set<unaflow::AnyHashable> keys;
    keys.insert(Flows::Id{"X"});
    keys.insert("X");
    // This repeats the first key, so four inserts leave three entries: the Id, the text with the
    // same content, and the enum value.
    keys.insert(Flows::Id{"X"});
    keys.insert(CancelId::load);
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.count(Flows::Id{"X"}), 1u);

    const unaflow::AnyHashable id = Flows::Id{"X"};
    // ASSERT stops the test on null, because the next line dereferences the pointer.
    ASSERT_NE(id.as<Flows::Id>(), nullptr);
    EXPECT_EQ(id.as<Flows::Id>()->value, "X");
    // Asking for another type yields null instead of a conversion, even though an Id wraps a
    // string.
    EXPECT_EQ(id.as<std::string>(), nullptr);
    EXPECT_EQ(unaflow::AnyHashable(std::string("a\"b")).description(), "\"a\\\"b\"");
}

TEST(TextForm, DescribesPlainValues) {
    EXPECT_EQ(unaflow::textForm(std::string("hi")), "\"hi\"");
    EXPECT_EQ(unaflow::textForm(42), "42");
    EXPECT_EQ(unaflow::textForm(2.5), "2.5");
    EXPECT_EQ(unaflow::textForm(true), "true");
    EXPECT_EQ(unaflow::textForm(std::optional<int>{}), "nil");
    EXPECT_EQ(unaflow::textForm(std::vector<int>{1, 2}), "[1, 2]");
    EXPECT_EQ(unaflow::textForm(std::vector<int>{}), "[]");
    // Enumerators print as the type name and their number; save is the second one, hence 1.
    EXPECT_EQ(unaflow::textForm(CancelId::save), "CancelId(1)");
    // A record without a description shows nothing of its fields.
    EXPECT_EQ(unaflow::textForm(Flows::Id{"secret-ish"}), "Id");
}

// A path is a range whose elements are paths again; described as a range it never ends (the process
// died on the first logged action holding one).
TEST(TextForm, FilePathsPrintAsQuotedText) {
    const std::filesystem::path movie = "/home/u/Videos/a \"b\".mov";
    EXPECT_EQ(unaflow::textForm(movie), "\"/home/u/Videos/a \\\"b\\\".mov\"");
    // An empty path still prints its quotes, unlike an empty optional, which prints nil.
    EXPECT_EQ(unaflow::textForm(std::filesystem::path()), "\"\"");
    EXPECT_EQ(unaflow::textForm(std::optional<std::filesystem::path>("x.srt")), "\"x.srt\"");
    EXPECT_EQ(unaflow::textForm(std::vector<std::filesystem::path>{"a", "b/c"}), "[\"a\", \"b/c\"]");
    EXPECT_EQ(unaflow::RecordDescription("Export").field("url", movie.parent_path()).str(),
              "Export(url: \"/home/u/Videos\")");
}

// Fields are hidden in two ways: by a name that looks sensitive, or through secret(), which takes
// only the name and so is never handed the value. The fields keep the order of the calls, and
// hidden ones still show their names.
TEST(RecordDescription, RedactsMarkedAndSecretLookingFields) {
    const std::string text = unaflow::RecordDescription("SignIn")
                                 .field("email", std::string("a@b.c"))
                                 .field("password", std::string("hunter2"))
                                 .field("accessToken", std::string("abc"))
                                 .secret("pin")
                                 .field("remember", true)
                                 .str();
    EXPECT_EQ(text, "SignIn(email: <redacted>, password: <redacted>, accessToken: <redacted>, pin: <redacted>, remember: true)");
    EXPECT_EQ(unaflow::RecordDescription("Empty").str(), "Empty()");
}

// A sensitive word counts anywhere in the name, so prefixed and dotted forms such as "newEmail"
// and "user.token" match too.
TEST(RecordDescription, SecretNamesIgnoreLetterCase) {
    EXPECT_TRUE(unaflow::RecordDescription::isSecretName("confirmPassword"));
    EXPECT_TRUE(unaflow::RecordDescription::isSecretName("TOKEN"));
    EXPECT_TRUE(unaflow::RecordDescription::isSecretName("user.token"));
    // Personal data is kept out of the logs the same way.
    EXPECT_TRUE(unaflow::RecordDescription::isSecretName("email"));
    EXPECT_TRUE(unaflow::RecordDescription::isSecretName("newEmail"));
    EXPECT_TRUE(unaflow::RecordDescription::isSecretName("FirstName"));
    // "name" alone stays visible although "FirstName" is hidden, so matching on the bare word
    // "name" would redact too much.
    EXPECT_FALSE(unaflow::RecordDescription::isSecretName("name"));
    EXPECT_FALSE(unaflow::RecordDescription::isSecretName("remember"));
}

}  // namespace
