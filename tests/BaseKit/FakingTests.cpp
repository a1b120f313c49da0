/*
 * Exercises the helpers that build placeholder values for tests and previews of data. A counting
 * type shows how many times its factory ran and in which order, and the media resource test shows
 * which parts of two placeholders are shared.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "BaseKit/Faking.h"
#include "BaseKit/S3MediaResource.h"

namespace {

// The counter is static and outlives a test, so each test sets it to 0 before relying on ids. The
// first fake after a reset gets id 1.
struct Counted {
    int id = 0;
    static inline int made = 0;
    static Counted makeFake() { return Counted{++made}; }
};

enum class Tint { red, green, blue };

TEST(Faking, fakeItemsCallsTheFactoryOncePerElement) {
    Counted::made = 0;
    EXPECT_TRUE(basekit::fakeItems<Counted>(0).empty());
    EXPECT_EQ(Counted::made, 0);
    const auto three = basekit::fakeItems<Counted>(3);
    EXPECT_EQ(Counted::made, 3);
    EXPECT_EQ(three.back().id, 3);
}

TEST(Faking, theFakeFamily) {
    Counted::made = 0;
    EXPECT_EQ(basekit::fakeArray<Counted>().size(), 10u);
    EXPECT_EQ(basekit::fakeArray<Counted>(4).size(), 4u);
    EXPECT_TRUE(basekit::fakeOptional<Counted>().has_value());
    // Ten, four and one fakes were made above, so this one is the sixteenth.
    EXPECT_EQ(basekit::fakeIgnoring<Counted>(std::string("ignored")).id, 16);
    Counted::made = 0;
    EXPECT_EQ(basekit::fakeIds<Counted>(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    basekit::fakeAction();
    basekit::fakeAction(42);
    const std::array<Tint, 3> all{Tint::red, Tint::green, Tint::blue};
    std::set<Tint> seen;
    // With even odds, 200 draws miss one of three cases with a chance of roughly 2 in 10^35.
    for (int i = 0; i < 200; ++i) seen.insert(basekit::fakeCase(all));
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Faking, mediaPlaceholdersShareTheirPathAndConfigsButNotTheirIds) {
    basekit::S3MediaResource::setDefault({"media", "https://cdn.example.com/"});
    const auto placeholders = basekit::fakeItems<basekit::S3MediaResource>(2);
    // Reset at once so that the default does not reach other tests; the placeholders must still
    // report "media" afterwards.
    basekit::S3MediaResource::resetDefault();
    EXPECT_NE(placeholders[0].id, placeholders[1].id);
    EXPECT_GE(placeholders[0].id.value, 0);
    EXPECT_EQ(placeholders[0].mediaUrlPath, placeholders[1].mediaUrlPath);
    EXPECT_EQ(placeholders[0].configs, placeholders[1].configs);
    EXPECT_EQ(placeholders[0].configs.bucketName, "media");
    EXPECT_NO_THROW((void)placeholders[0].originalImageURL());
}

}  // namespace
