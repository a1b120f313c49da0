/*
 * Checks typed lookup in BundleInfo, a set of keyed values, and the replaceable process-wide
 * instance that main() returns. The typed getters hand back a value only when the stored type is
 * the requested one. setMain() installs another instance and resetMain() returns to the embedded
 * one, which the fixture does after each test so that no replacement reaches the next.
 */
#include "Platform/BundleInfo.h"

#include <gtest/gtest.h>

namespace {

using platform::BundleInfo;
using platform::InfoValue;

class BundleInfoTest : public ::testing::Test {
protected:
    void TearDown() override { BundleInfo::resetMain(); }
};

TEST_F(BundleInfoTest, EmbeddedValuesAreTheConfiguredOnes) {
    const BundleInfo& info = BundleInfo::main();
    EXPECT_EQ(info.bundleIdentifier(), CONFIGURED_BUNDLE_IDENTIFIER);
    EXPECT_EQ(info.shortVersion(), CONFIGURED_SHORT_VERSION);
    EXPECT_FALSE(info.buildVersion().empty());
    // The captions plugin identifier is embedded as a number, every other key as a text.
    EXPECT_TRUE(info.integer("CAPTIONS_PLAGIN_ID").has_value());
    EXPECT_TRUE(info.string("BASE_API_KEY").has_value());
    EXPECT_TRUE(info.string("TEXT_BACKGROUND_VERSION").has_value());
}

TEST_F(BundleInfoTest, TypedAccessNeverConvertsBetweenTypes) {
    const BundleInfo info({
        {"text", InfoValue("42")},
        {"integer", InfoValue(std::int64_t{42})},
        {"real", InfoValue(42.0)},
        {"boolean", InfoValue(true)},
        {"array", InfoValue(InfoValue::Array{InfoValue("42")})},
    });
    EXPECT_EQ(info.string("text"), "42");
    EXPECT_EQ(info.integer("text"), std::nullopt);
    EXPECT_EQ(info.integer("integer"), 42);
    EXPECT_EQ(info.string("integer"), std::nullopt);
    // Even the whole number 42.0 is refused as an integer here; EnvironmentConfig::intValue, by
    // contrast, accepts it.
    EXPECT_EQ(info.integer("real"), std::nullopt);
    EXPECT_EQ(info.boolean("boolean"), true);
    EXPECT_EQ(info.integer("boolean"), std::nullopt);
    EXPECT_EQ(info.string("array"), std::nullopt);
    EXPECT_EQ(info.string("absent"), std::nullopt);
    // object() reaches a value that the typed getters above do not return, here the array with its
    // one element.
    ASSERT_NE(info.object("array"), nullptr);
    EXPECT_EQ(info.object("array")->array()->size(), 1u);
}

TEST_F(BundleInfoTest, IdentifierAndVersionsAreEmptyWhenAbsentOrNotText) {
    const BundleInfo numbers({
        {"CFBundleIdentifier", InfoValue(std::int64_t{1})},
        {"CFBundleShortVersionString", InfoValue(1.5)},
    });
    // Absent and wrongly typed values look the same to the caller: an empty string, not an error.
    EXPECT_EQ(numbers.bundleIdentifier(), "");
    EXPECT_EQ(numbers.shortVersion(), "");
    EXPECT_EQ(numbers.buildVersion(), "");
    EXPECT_EQ(BundleInfo().bundleIdentifier(), "");
}

TEST_F(BundleInfoTest, RepeatedKeyKeepsTheLastValue) {
    const BundleInfo info({{"BASE_KEY", InfoValue("Dev")}, {"BASE_KEY", InfoValue("Release")}});
    EXPECT_EQ(info.string("BASE_KEY"), "Release");
    EXPECT_EQ(info.entries().size(), 1u);
}

TEST_F(BundleInfoTest, ReplacingTheMainBundleKeepsEarlierReferencesValid) {
    const BundleInfo& before = BundleInfo::main();
    BundleInfo::setMain(BundleInfo({{"CFBundleIdentifier", InfoValue("com.example.First")}}));
    const BundleInfo& first = BundleInfo::main();
    BundleInfo::setMain(BundleInfo({{"CFBundleIdentifier", InfoValue("com.example.Second")}}));

    // Code may hold a reference from main() across a replacement, so setMain() must keep earlier
    // instances alive instead of assigning over them. Each of the three references still shows its
    // own identifier.
    EXPECT_EQ(BundleInfo::main().bundleIdentifier(), "com.example.Second");
    EXPECT_EQ(first.bundleIdentifier(), "com.example.First");
    EXPECT_EQ(before.bundleIdentifier(), CONFIGURED_BUNDLE_IDENTIFIER);

    BundleInfo::resetMain();
    EXPECT_EQ(&BundleInfo::main(), &BundleInfo::embedded());
}

}  // namespace
