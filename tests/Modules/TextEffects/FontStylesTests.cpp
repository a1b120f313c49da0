/*
 * Checks how the style names of a family's faces become its list of styles: distinct, in code
 * point order, with equivalent Unicode spellings merged and nameless faces left out. Each test
 * fills a FakeFontCatalogue with families and passes it to fontStyles, which gets its faces from
 * there.
 */
#include "Modules/TextEffects/FontStyles.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Faces = std::vector<std::optional<std::string>>;

// Families and the style names of their faces, in the order a font catalogue could return them.
class FakeFontCatalogue : public tessaloom::FontCatalogue {
public:
    // The transparent comparator std::less<> lets styleNames search with a string_view without
    // building a std::string first.
    explicit FakeFontCatalogue(std::map<std::string, Faces, std::less<>> families) : families_(std::move(families)) {}

    // An unknown family gives an empty list, the same answer as a family without faces.
    Faces styleNames(std::string_view family) const override {
        const auto found = families_.find(family);
        return found == families_.end() ? Faces{} : found->second;
    }

private:
    std::map<std::string, Faces, std::less<>> families_;
};

TEST(FontStyles, DistinctNamesInCodePointOrder) {
    struct Row {
        const char* name;
        // A face without a name is nullopt, which differs from an empty name: the latter is listed
        // as a style.
        Faces faces;
        std::vector<std::string> styles;
    };
    // The literal is split because a hex escape takes in all hex digits that follow, and the "d"
    // of "dium" is one.
    const std::string eAcuteComposed = "M\xC3\xA9" "dium";
    const std::string eAcuteDecomposed = "Me\xCC\x81" "dium";
    const std::vector<Row> rows = {
        {"fourFaces", {"Regular", "Bold", "Italic", "Bold Italic"}, {"Bold", "Bold Italic", "Italic", "Regular"}},
        {"sameNameTwice", {"Regular", "Bold", "Regular"}, {"Bold", "Regular"}},
        {"caseKeptCapitalFirst", {"bold", "Bold"}, {"Bold", "bold"}},
        // Canonically equivalent spellings count once; the first one met is the one listed.
        {"nfcEquivalentDecomposedFirst", {eAcuteDecomposed, "Regular", eAcuteComposed}, {eAcuteDecomposed, "Regular"}},
        {"nfcEquivalentComposedFirst", {eAcuteComposed, eAcuteDecomposed}, {eAcuteComposed}},
        // Ordered by the composed form: "Mé..." (U+00E9) sorts after "Mz", although the decomposed
        // spelling's bytes ("Me" + accent) would put it first.
        {"orderOfComposedForm", {eAcuteDecomposed, "Mz"}, {"Mz", eAcuteDecomposed}},
        {"facesWithoutName", {std::nullopt, "Light", std::nullopt}, {"Light"}},
        {"emptyNameIsAName", {"Regular", ""}, {"", "Regular"}},
        {"nonAsciiByCodePoint", {"\xE5\xA4\xAA\xE5\xAD\x97", "W3", "Zz"}, {"W3", "Zz", "\xE5\xA4\xAA\xE5\xAD\x97"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FakeFontCatalogue catalogue({{"Family", row.faces}});
        EXPECT_EQ(tessaloom::fontStyles(catalogue, "Family"), row.styles);
    }
}

TEST(FontStyles, UnknownOrEmptyFamilyHasNoStyles) {
    // The catalogue does hold a style under the empty name, so the empty result for "" must come
    // from fontStyles itself and not from a failed lookup.
    FakeFontCatalogue catalogue({{"Source Sans Pro", {"Regular"}}, {"", {"Regular"}}});
    EXPECT_TRUE(tessaloom::fontStyles(catalogue, "No Such Family").empty());
    EXPECT_TRUE(tessaloom::fontStyles(catalogue, "").empty());
    EXPECT_EQ(tessaloom::fontStyles(catalogue, "Source Sans Pro"), std::vector<std::string>{"Regular"});
}

TEST(FontStyles, HundredsOfStylesAreAllListed) {
    Faces faces;
    std::vector<std::string> expected;
    // Names go in from W1300 down to W1001, the reverse of the expected order. Adding 1000 keeps
    // them at four digits, so text order equals number order; without it "W10" would sort before
    // "W9".
    for (int weight = 300; weight >= 1; --weight) faces.emplace_back("W" + std::to_string(1000 + weight));
    for (int weight = 1; weight <= 300; ++weight) expected.push_back("W" + std::to_string(1000 + weight));
    faces.emplace_back("W1150");  // one repeat among them
    const FakeFontCatalogue catalogue({{"Variable", faces}});
    EXPECT_EQ(tessaloom::fontStyles(catalogue, "Variable"), expected);
}

}  // namespace
