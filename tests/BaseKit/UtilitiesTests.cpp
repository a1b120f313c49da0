/*
 * Checks the small helpers for collections, text, addresses and bundle versions by calling them on
 * short literals and comparing the results. Item supplies the sample records, with repeated groups
 * and absent ranks so that ties and missing values show in the sort orders. Bad input is expected
 * to show as a value, such as std::nullopt, false or an empty result, and the tests fix which one
 * a helper uses. Tests share no data, but within a test later lines can build on what earlier
 * calls changed.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/Base64.h"
#include "BaseKit/BundleUtilities.h"
#include "BaseKit/CollectionUtilities.h"
#include "BaseKit/IndexedCollection.h"
#include "BaseKit/SortDescriptor.h"
#include "BaseKit/StringUtilities.h"
#include "BaseKit/URLUtilities.h"

namespace {

struct Item {
    int id = 0;
    std::string group;
    std::optional<int> rank;
    bool operator==(const Item&) const = default;
};

TEST(CollectionUtilities, indexedWalksPairs) {
    const std::vector<std::string> letters{"a", "b"};
    std::vector<std::pair<std::size_t, std::string>> walked;
    for (const auto [index, element] : basekit::indexed(letters)) walked.emplace_back(index, element);
    EXPECT_EQ(walked, (std::vector<std::pair<std::size_t, std::string>>{{0, "a"}, {1, "b"}}));
    const auto view = basekit::indexed(letters);
    // The iterators of the view can be subtracted and offset, so an element is reachable without
    // walking to it.
    EXPECT_EQ(view.end() - view.begin(), 2);
    EXPECT_EQ((*(view.begin() + 1)).element, "b");
}

TEST(CollectionUtilities, firstAndLastIndex) {
    const std::vector<int> empty;
    const std::vector<int> three{1, 2, 3};
    EXPECT_TRUE(basekit::isFirstIndex(empty, 0));
    // An empty collection has no last index. Its size minus one would be -1, so -1 must be refused
    // as well, while index 0 still counts as the first.
    EXPECT_FALSE(basekit::isLastIndex(empty, 0));
    EXPECT_FALSE(basekit::isLastIndex(empty, -1));
    EXPECT_TRUE(basekit::isLastIndex(three, 2));
    EXPECT_FALSE(basekit::isLastIndex(three, 1));
    // Iterators are accepted as positions beside plain integers.
    EXPECT_TRUE(basekit::isLastIndex(three, std::prev(three.cend())));
    EXPECT_TRUE(basekit::isFirstIndex(three, three.cbegin()));
    EXPECT_EQ(basekit::distance(three, three.cbegin() + 2), 2);
}

TEST(CollectionUtilities, sortedByKeyAndByOptionalKey) {
    const std::vector<Item> items{{1, "b", 2}, {2, "a", std::nullopt}, {3, "c", 1}, {4, "a", std::nullopt}, {5, "b", 3}};
    // Ascending, the groups a (2, 4), b (1, 5) and c (3) follow each other. Descending reverses
    // the groups but not the ties, so 1 stays before 5 and the result is no mirror of the first.
    EXPECT_EQ(basekit::ids(basekit::sorted(items, &Item::group, true)), (std::vector<int>{2, 4, 1, 5, 3}));
    EXPECT_EQ(basekit::ids(basekit::sorted(items, &Item::group, false)), (std::vector<int>{3, 1, 5, 2, 4}));
    // Elements without a value compare with nothing; they follow the others in their original order.
    EXPECT_EQ(basekit::ids(basekit::sorted(items, &Item::rank, true)), (std::vector<int>{3, 1, 5, 2, 4}));
    // Descending reorders just the ranked items: ranks 3, 2, 1 belong to ids 5, 1, 3. Items 2 and
    // 4 have no rank and stay last in both directions.
    EXPECT_EQ(basekit::ids(basekit::sorted(items, &Item::rank, false)), (std::vector<int>{5, 1, 3, 2, 4}));
    auto byId = items;
    // std::sort promises no order among equals, which does not matter here because the ids differ.
    std::sort(byId.begin(), byId.end(), basekit::SortDescriptor::byId(false));
    EXPECT_EQ(basekit::ids(byId), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(basekit::SortDescriptor::byId(true).key, "id");
}

TEST(CollectionUtilities, toggleRemoveFirstAndSafeIndex) {
    std::vector<int> values{7, 1, 7, 2, 7};
    // A value that is present is removed wherever it occurs, so 7, 1, 7, 2, 7 becomes 1, 2; an
    // absent one is appended at the end.
    basekit::toggle(values, 7);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    basekit::toggle(values, 7);
    EXPECT_EQ(values, (std::vector<int>{1, 2, 7}));
    // toggled returns a changed copy, so values still holds its three elements afterwards.
    EXPECT_EQ(basekit::toggled(values, 1), (std::vector<int>{2, 7}));
    EXPECT_EQ(values.size(), 3u);

    std::vector<int> repeated{4, 5, 4};
    // Takes out the first match alone and hands it back; without a match the result is
    // std::nullopt.
    EXPECT_EQ(basekit::removeFirst(repeated, 4), 4);
    EXPECT_EQ(repeated, (std::vector<int>{5, 4}));
    EXPECT_EQ(basekit::removeFirst(repeated, 9), std::nullopt);

    // A negative index and one past the end both give std::nullopt. repeated holds 5, 4 by now, so
    // 2 is one too far.
    EXPECT_EQ(basekit::safeIndex(repeated, -1), std::nullopt);
    EXPECT_EQ(basekit::safeIndex(repeated, 2), std::nullopt);
    EXPECT_EQ(basekit::safeIndex(repeated, 1), 4);
}

TEST(CollectionUtilities, dictionaryIdsAndMutate) {
    const std::vector<Item> items{{1, "a", 1}, {2, "b", 2}, {3, "a", 3}};
    const auto byGroup = basekit::toDictionary(items, &Item::group);
    // Items 1 and 3 share group a and the later one replaces the earlier, so three items leave two
    // entries.
    EXPECT_EQ(byGroup.at("a").id, 3);
    EXPECT_EQ(byGroup.size(), 2u);
    // Strings serve as their own ids.
    EXPECT_EQ(basekit::ids(std::vector<std::string>{"x", "y"}), (std::vector<std::string>{"x", "y"}));
    // The lambda changes copies, so the first source item keeps its id 1.
    const auto bumped = basekit::mutate(items, [](Item& item) { item.id *= 10; });
    EXPECT_EQ(basekit::ids(bumped), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(items.front().id, 1);
    EXPECT_TRUE(basekit::toBool(-3));
    EXPECT_FALSE(basekit::toBool(0));
    EXPECT_EQ(basekit::toInt(true), 1);
    bool flag = false;
    basekit::toggle(flag);
    EXPECT_TRUE(flag);
}

TEST(StringUtilities, base64BothWays) {
    EXPECT_EQ(basekit::toBase64("Grüße, 世界"), "R3LDvMOfZSwg5LiW55WM");
    EXPECT_EQ(basekit::fromBase64("R3LDvMOfZSwg5LiW55WM"), "Grüße, 世界");
    EXPECT_EQ(basekit::toBase64(""), "");
    EXPECT_EQ(basekit::fromBase64("YQ=="), "a");
    EXPECT_EQ(basekit::fromBase64("YWI="), "ab");
    // Decoding is strict: padding must be complete and stand at the end, and spaces, line breaks
    // and foreign characters are refused instead of skipped.
    for (const char* invalid : {"YQ", "Y Q==", "YQ==\n", "Y*Q=", "=YQ=", "YQ==YQ==", "/w=="}) {
        EXPECT_EQ(basekit::fromBase64(invalid), std::nullopt) << invalid;  // "/w==" is the byte FF: not UTF-8
    }
}

TEST(StringUtilities, capitalizingFirstLetter) {
    EXPECT_EQ(basekit::capitalizingFirstLetter(""), "");
    EXPECT_EQ(basekit::capitalizingFirstLetter("hello World"), "Hello World");
    EXPECT_EQ(basekit::capitalizingFirstLetter("élan"), "Élan");
    // A combining accent stays behind its letter: e with U+0301 becomes E with U+0301.
    EXPECT_EQ(basekit::capitalizingFirstLetter("e\xCC\x81lan"), "E\xCC\x81lan");
    // The first letter takes its title-case form, not its upper-case one: ǆ becomes ǅ instead of
    // Ǆ, and ß below becomes Ss instead of SS.
    EXPECT_EQ(basekit::capitalizingFirstLetter("ǆungla"), "ǅungla");
    EXPECT_EQ(basekit::capitalizingFirstLetter("ßa"), "Ssa");
    EXPECT_EQ(basekit::capitalizingFirstLetter("1st"), "1st");
}

TEST(StringUtilities, toDataRefusesLossyConversion) {
    EXPECT_EQ(basekit::toData("abc", basekit::TextEncoding::ascii), basekit::toBytes("abc"));
    // A character the encoding lacks fails the whole conversion instead of being replaced: ASCII
    // has no é, and Latin-1 has é as E9 but no euro sign.
    EXPECT_EQ(basekit::toData("café", basekit::TextEncoding::ascii), std::nullopt);
    EXPECT_EQ(basekit::toData("café", basekit::TextEncoding::isoLatin1), basekit::toBytes("caf\xE9"));
    EXPECT_EQ(basekit::toData("€", basekit::TextEncoding::isoLatin1), std::nullopt);
    // The explicit length of 4 is needed because the bytes include a zero, at which a plain
    // literal would end. This encoding writes no byte-order mark, while utf16 below puts FF FE
    // first and goes on in little-endian order.
    EXPECT_EQ(basekit::toData("A€", basekit::TextEncoding::utf16BigEndian), basekit::toBytes(std::string("\x00\x41\x20\xAC", 4)));
    EXPECT_EQ(basekit::toData("A", basekit::TextEncoding::utf16), basekit::toBytes(std::string("\xFF\xFE\x41\x00", 4)));
    // A lone lead byte is ill-formed, so it is refused even when the target is UTF-8 itself.
    EXPECT_EQ(basekit::toData("\xC3", basekit::TextEncoding::utf8), std::nullopt);
}

TEST(StringUtilities, evaluateMatchesTheWholeTextWithICUSemantics) {
    const char* email = "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}";
    EXPECT_TRUE(basekit::evaluate("ada@example.com", email));
    EXPECT_FALSE(basekit::evaluate("ada@example.com and more", email));
    // The pattern must cover the text from end to end: b fits just a part of abc, while .b. fits
    // the whole.
    EXPECT_FALSE(basekit::evaluate("abc", "b"));
    EXPECT_TRUE(basekit::evaluate("abc", ".b."));
    EXPECT_TRUE(basekit::evaluate("Straße", "\\w+"));
    // A pattern that does not compile counts as no match.
    EXPECT_FALSE(basekit::evaluate("abc", "(unclosed"));
    // Catastrophic backtracking ends in a refusal instead of hanging.
    EXPECT_FALSE(basekit::evaluate(std::string(40, 'a') + "!", "(a+)+$"));
}

TEST(StringUtilities, sliceIncluding) {
    EXPECT_EQ(basekit::sliceIncluding("x[ab]y", "[", "]"), "[ab]");
    EXPECT_EQ(basekit::sliceIncluding("x]ab[y", "[", "]"), std::nullopt);
    // The closing text may be found at the opening one itself, so equal delimiters give a single
    // bracket and not [ab[.
    EXPECT_EQ(basekit::sliceIncluding("x[ab[y", "[", "["), "[");
    EXPECT_EQ(basekit::sliceIncluding("<b>bold</b>", "<b>", "</b>"), "<b>bold</b>");
    EXPECT_EQ(basekit::sliceIncluding("abc", "z", "c"), std::nullopt);
    // An empty text is found nowhere, so it never opens or closes a slice.
    EXPECT_EQ(basekit::sliceIncluding("abc", "", "c"), std::nullopt);
    EXPECT_EQ(basekit::sliceIncluding("abc", "a", ""), std::nullopt);
}

TEST(URLUtilities, queryDictionary) {
    // A repeated name keeps its last value.
    const auto repeated = basekit::queryDict("https://tessaloom.example/open?a=1&a=2");
    ASSERT_EQ(repeated.size(), 1u);
    EXPECT_EQ(repeated.at("a"), "2");

    // A name without = gets an empty value, %20 is decoded, and + stays a plus instead of turning
    // into a space.
    const auto flags = basekit::queryDict("com.norlith.Tessaloom://plugin?flag&id=42&name=Glow%20Title&sum=1+1");
    EXPECT_EQ(flags.at("flag"), "");
    EXPECT_EQ(flags.at("id"), "42");
    EXPECT_EQ(flags.at("name"), "Glow Title");
    EXPECT_EQ(flags.at("sum"), "1+1");
    // First means first in the text, not by name: flag sorts before id, yet the next line, where
    // id comes first, gives 42.
    EXPECT_EQ(basekit::queryFirstValue("com.norlith.Tessaloom://plugin?flag&id=42"), "");
    EXPECT_EQ(basekit::queryFirstValue("x://y?id=42&flag"), "42");

    EXPECT_TRUE(basekit::queryDict("https://example.com/path").empty());
    EXPECT_TRUE(basekit::queryDict("https://example.com/?").empty());
    // An address that does not parse or a broken escape such as %zz empties the whole result, so a
    // caller cannot tell these from an address without a query.
    EXPECT_TRUE(basekit::queryDict("not an address?a=1").empty());
    EXPECT_TRUE(basekit::queryDict("x://y?a=%zz").empty());
    EXPECT_EQ(basekit::queryFirstValue("https://example.com/"), std::nullopt);
}

TEST(URLUtilities, percentEscaped) {
    // The & inside a value has to be escaped, or c&d would read as two items. The = and & that
    // join names, values and pairs stay plain.
    EXPECT_EQ(basekit::percentEscaped(std::map<std::string, std::string>{{"a b", "c&d"}}), "a%20b=c%26d");
    EXPECT_EQ(basekit::percentEscaped(std::map<std::string, int>{{"page", 2}, {"q", -1}}), "page=2&q=-1");
    // / and ? stay as they are, while : and # are escaped.
    EXPECT_EQ(basekit::percentEscaped(std::map<std::string, std::string>{{"path", "a/b?c:d#e"}}), "path=a/b?c%3Ad%23e");
    EXPECT_EQ(basekit::percentEscaped(std::map<std::string, std::string>{{"k", "é"}}), "k=%C3%A9");
    // A value that is not valid UTF-8 comes out empty, with its name kept.
    EXPECT_EQ(basekit::percentEscaped(std::map<std::string, std::string>{{"k", "\xff"}}), "k=");
}

TEST(BundleUtilities, versionTexts) {
    using platform::BundleInfo;
    using platform::InfoValue;
    const BundleInfo bundle(InfoValue::Dictionary{{"CFBundleShortVersionString", InfoValue("2.1")},
                                                  {"CFBundleVersion", InfoValue("45")}});
    EXPECT_EQ(basekit::appVersionWithBuildNumber(bundle), "2.1 (45)");

    // A version held as a number is not taken as text, so appVersion is empty; the missing build
    // number falls back to 1.
    const BundleInfo withoutBuild(InfoValue::Dictionary{{"CFBundleShortVersionString", InfoValue(std::int64_t{2})}});
    EXPECT_EQ(basekit::appVersion(withoutBuild), "");
    EXPECT_EQ(basekit::buildNumber(withoutBuild), 1);

    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // Reading skips leading spaces, takes a sign and digits and stops at the first other
    // character: 12a gives 12, a12 gives 0. Values outside 32 bits end at the nearest limit, so
    // 2147483648 gives 2147483647. The lowest limit is written as -2147483647 - 1 because the
    // minus applies to a literal, and 2147483648 does not fit an int.
    for (const auto& c : std::vector<Case>{{"12a", 12}, {"  -7", -7}, {"+3", 3}, {"a12", 0}, {"", 0},
                                           {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
                                           {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1}}) {
        EXPECT_EQ(basekit::leadingInteger(c.text), c.expected) << c.text;
    }
}

}  // namespace
