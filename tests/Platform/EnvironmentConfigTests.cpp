/*
 * Checks how EnvironmentConfig reads typed settings from the main BundleInfo and how it stops when
 * a setting is missing or unusable. Each table row installs a fresh main bundle, reads one key and
 * compares either the value or the fatal message. The read helpers catch a fatal stop as a
 * FatalStop exception and return it as text, so one table covers both outcomes. The main bundle is
 * shared by the whole process and is reset after each test.
 */
#include "Platform/EnvironmentConfig.h"

#include "Platform/BundleInfo.h"

#include "FatalStop.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace {

using platform::BundleInfo;
using platform::EnvironmentConfig;
using platform::InfoValue;
using Key = EnvironmentConfig::Key;

// The messages are compared in full, so rewording one in EnvironmentConfig breaks these tests.
// notFound ends in a space because the information key is appended to it.
const std::string notFound = "Object not found by key ";
const std::string notConvertible = "Object value can not be converted";
const std::string notParsable = "Object value can not be converted to string";

class EnvironmentConfigTest : public ::testing::Test {
protected:
    void TearDown() override { BundleInfo::resetMain(); }

    // Makes a main bundle whose only entry is `value` under `name` (no entry at all for nullopt).
    static void install(std::string_view name, const std::optional<InfoValue>& value) {
        // The new bundle replaces the whole earlier one, so nothing from a previous row stays
        // readable.
        InfoValue::Dictionary entries;
        if (value) {
            entries.emplace_back(std::string(name), *value);
        }
        BundleInfo::setMain(BundleInfo(std::move(entries)));
    }

    // The value read, or "fatal: " and the message the read stopped with.
    static std::variant<std::int64_t, std::string> readInt(Key key) {
        try {
            return EnvironmentConfig::intValue(key);
        } catch (const platformtests::FatalStop& stop) {
            return "fatal: " + std::string(stop.what());
        }
    }
    static std::string readString(Key key) {
        try {
            return EnvironmentConfig::stringValue(key);
        } catch (const platformtests::FatalStop& stop) {
            return "fatal: " + std::string(stop.what());
        }
    }

    // As a member it is in place before the test body starts and stays until the fixture is
    // destroyed. The read helpers depend on that: they can report a stop only if it arrives as an
    // exception.
    platformtests::ThrowingFatalHandler handler_;
};

struct IntCase {
    const char* name;
    std::optional<InfoValue> stored;
    std::variant<std::int64_t, std::string> expected;  // a value, or "fatal: " + message
};

// Uses the same prefix as readInt and readString; the three must change together.
std::string fatal(const std::string& message) { return "fatal: " + message; }

// Texts are parsed strictly, as one optional sign and decimal digits up to the end, and otherwise
// stop with notParsable. Among the other types only integers and whole reals within range are
// taken; the rest stop with notConvertible. So the real 42.0 gives 42, but the text "12.0" stops.
// The largest integer is 2^63 - 1, while the real 9223372036854775808.0 is exactly 2^63 and
// already out of range. A limit rounded to double has that same value, so a comparison with it
// must exclude equality.
TEST_F(EnvironmentConfigTest, IntValueFollowsTheParsingRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const IntCase cases[] = {
        {"integer", InfoValue(std::int64_t{1234}), std::int64_t{1234}},
        {"text of the same digits", InfoValue("1234"), std::int64_t{1234}},
        {"text with plus", InfoValue("+7"), std::int64_t{7}},
        {"text with minus", InfoValue("-7"), std::int64_t{-7}},
        {"leading zeros", InfoValue("007"), std::int64_t{7}},
        {"minus zero", InfoValue("-0"), std::int64_t{0}},
        {"largest", InfoValue("9223372036854775807"), std::numeric_limits<std::int64_t>::max()},
        {"smallest", InfoValue("-9223372036854775808"), std::numeric_limits<std::int64_t>::min()},
        {"one past the largest", InfoValue("9223372036854775808"), fatal(notParsable)},
        {"one past the smallest", InfoValue("-9223372036854775809"), fatal(notParsable)},
        {"leading space", InfoValue(" 1234"), fatal(notParsable)},
        {"trailing space", InfoValue("1234 "), fatal(notParsable)},
        {"decimal point", InfoValue("12.0"), fatal(notParsable)},
        {"empty text", InfoValue(""), fatal(notParsable)},
        {"sign alone", InfoValue("-"), fatal(notParsable)},
        {"two signs", InfoValue("+-1"), fatal(notParsable)},
        {"exponent", InfoValue("1e3"), fatal(notParsable)},
        {"hexadecimal", InfoValue("0x10"), fatal(notParsable)},
        {"non-ASCII digits", InfoValue("\xd9\xa4\xd9\xa2"), fatal(notParsable)},
        {"integral real", InfoValue(42.0), std::int64_t{42}},
        {"negative zero real", InfoValue(-0.0), std::int64_t{0}},
        {"fractional real", InfoValue(42.5), fatal(notConvertible)},
        {"real beyond the range", InfoValue(9223372036854775808.0), fatal(notConvertible)},
        {"not a number", InfoValue(nan), fatal(notConvertible)},
        {"boolean", InfoValue(true), fatal(notConvertible)},
        {"array", InfoValue(InfoValue::Array{InfoValue(1)}), fatal(notConvertible)},
        {"dictionary", InfoValue(InfoValue::Dictionary{{"id", InfoValue(1)}}), fatal(notConvertible)},
        {"missing", std::nullopt, fatal(notFound + "CAPTIONS_PLAGIN_ID")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        install("CAPTIONS_PLAGIN_ID", testCase.stored);
        EXPECT_EQ(readInt(Key::captionsPlugin), testCase.expected);
    }
}

struct StringCase {
    const char* name;
    std::optional<InfoValue> stored;
    std::string expected;  // the value, or "fatal: " + message
};

// Numbers are not formatted into text: the integer 3 stops the read. An empty text is a valid
// value, unlike a missing key, and surrounding spaces are not trimmed.
TEST_F(EnvironmentConfigTest, StringValueTakesTextsOnly) {
    const StringCase cases[] = {
        {"host", InfoValue("api.example.com"), "api.example.com"},
        {"empty text", InfoValue(""), ""},
        {"spaces kept", InfoValue("  spaced  "), "  spaced  "},
        {"integer", InfoValue(std::int64_t{3}), fatal(notConvertible)},
        {"real", InfoValue(3.0), fatal(notConvertible)},
        {"boolean", InfoValue(false), fatal(notConvertible)},
        {"array", InfoValue(InfoValue::Array{InfoValue("api.example.com")}), fatal(notConvertible)},
        {"dictionary", InfoValue(InfoValue::Dictionary{}), fatal(notConvertible)},
        {"missing", std::nullopt, fatal(notFound + "BASE_API_KEY")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        install("BASE_API_KEY", testCase.stored);
        EXPECT_EQ(readString(Key::backendHost), testCase.expected);
    }
}

TEST_F(EnvironmentConfigTest, EveryKeyReadsItsOwnInformationKey) {
    InfoValue::Dictionary entries;
    // Each value names its own information key and the expectations below spell those names out,
    // so two keys that were swapped or shared a name would fail.
    for (Key key : EnvironmentConfig::allKeys) {
        entries.emplace_back(std::string(EnvironmentConfig::infoKey(key)),
                             InfoValue("value of " + std::string(EnvironmentConfig::infoKey(key))));
    }
    // The loop has already stored a text under this key, which intValue could not parse.
    // BundleInfo keeps the last value of a repeated key, so this integer has to be added after the
    // loop.
    entries.emplace_back("CAPTIONS_PLAGIN_ID", InfoValue(std::int64_t{77}));
    BundleInfo::setMain(BundleInfo(std::move(entries)));

    EXPECT_EQ(EnvironmentConfig::stringValue(Key::backendHost), "value of BASE_API_KEY");
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::contentDeliveryHost), "value of BASE_CDN_KEY");
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::buildName), "value of BASE_KEY");
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::storageBucket), "value of BASE_S3_BUCKET_NAME");
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::targetName), "value of BASE_TARGET_NAME");
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::analyticsServiceKey), "value of ANALYTICS_SERVICE_KEY");
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::deepLinkServiceKey), "value of DEEP_LINK_SERVICE_KEY");
    EXPECT_EQ(EnvironmentConfig::intValue(Key::captionsPlugin), 77);
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::titleTemplateVersion), "value of TEXT_BACKGROUND_VERSION");
}

TEST_F(EnvironmentConfigTest, ValuesAreLookedUpAgainOnEveryCall) {
    // No value may be cached between calls: the second read has to see the bundle installed after
    // the first.
    install("BASE_KEY", InfoValue("Dev"));
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::buildName), "Dev");
    install("BASE_KEY", InfoValue("Release"));
    EXPECT_EQ(EnvironmentConfig::stringValue(Key::buildName), "Release");
}

// A build configured with the default cache values must start: every key present with its type.
TEST_F(EnvironmentConfigTest, EmbeddedBundleHoldsEveryKey) {
    BundleInfo::resetMain();
    for (Key key : EnvironmentConfig::allKeys) {
        SCOPED_TRACE(std::string(EnvironmentConfig::infoKey(key)));
        // This key is embedded as a number and stringValue would stop on it, so it is the one read
        // with intValue.
        if (key == Key::captionsPlugin) {
            EXPECT_NO_THROW(EnvironmentConfig::intValue(key));
        } else {
            EXPECT_NO_THROW(EnvironmentConfig::stringValue(key));
        }
    }
}

}  // namespace
