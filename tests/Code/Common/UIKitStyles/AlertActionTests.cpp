/*
 * Checks what makes two alert actions the same, and which fill each type gives; equality and hash
 * have to agree for actions to work as keys of an unordered set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "Code/Common/UIKit/NamedColors.h"
#include "Code/Common/UIKit/TessaloomActionData.h"

namespace tessaloom {
namespace {

TEST(AlertActionTest, ActionsCompareByTitleAndTypeNeverByClosure) {
    int runs = 0;
    // The closure counts its runs, so the last check shows that comparing, hashing and storing
    // actions do not call it.
    const auto a = TessaloomActionData::primary("Delete", [&runs] { ++runs; });
    const auto b = TessaloomActionData::primary("Delete", {});
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<TessaloomActionData>{}(a), std::hash<TessaloomActionData>{}(b));
    EXPECT_NE(a, TessaloomActionData::destructive("Delete"));
    EXPECT_NE(a, TessaloomActionData::primary("Keep", {}));
    EXPECT_EQ(TessaloomActionData::custom({1, 0, 0, 1}, "Go", {}), TessaloomActionData::custom({1, 0, 0, 1}, "Go", {}));
    // A custom type brings its colour into the comparison: the same title in red and in green
    // makes two actions.
    EXPECT_NE(TessaloomActionData::custom({1, 0, 0, 1}, "Go", {}), TessaloomActionData::custom({0, 1, 0, 1}, "Go", {}));
    // a and b collapse into one entry beside the destructive action: three go in, two stay.
    const std::unordered_set<TessaloomActionData> row{a, b, TessaloomActionData::destructive("Delete")};
    EXPECT_EQ(row.size(), 2u);
    EXPECT_EQ(runs, 0);
}

TEST(AlertActionTest, EachTypeHasItsFill) {
    EXPECT_EQ(TessaloomActionData::primary("a", {}).color(), NamedColors::tlPrimary());
    EXPECT_EQ(TessaloomActionData::destructive("a").color(), NamedColors::warning());
    EXPECT_EQ(TessaloomActionData::custom({0.5, 0.5, 0.5, 1}, "a", {}).color(), (captions::Color{0.5, 0.5, 0.5, 1}));
}

}  // namespace
}  // namespace tessaloom
