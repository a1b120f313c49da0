/*
 * Feeds small JSON texts to JSONDecoder and compares either the decoded value or the kind, path
 * and wording of the DecodingError it throws. Record types take part through a static decode that
 * reads its fields from a Decoder's container, and decodingFailure turns the thrown error into a
 * return value that a test can inspect. Further tables pin down the ISO 8601 date formatter and
 * the snake-case key conversion on their own, before or beside their use through a decoder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/ISO8601DateFormatter.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/KeyDecodingStrategy.h"

namespace {

using basekit::DecodingError;
using basekit::JSONDecoder;

// A wire model read the way the backend's models are: most fields leniently, one strictly.
struct Profile {
    std::int64_t id = 0;
    std::optional<std::string> name;
    std::optional<std::int64_t> age;
    std::optional<bool> verified;

    // Only the id read may throw, and its error leaves this function and fails the whole record.
    // The three other reads each use a different lenient form, and each leaves an empty optional
    // when the value is unusable.
    static Profile decode(const basekit::Decoder& decoder) {
        const auto container = decoder.container();
        Profile profile;
        profile.id = container.decode<std::int64_t>("id");
        container.decodeSafely("name", profile.name);
        profile.age = container.decodeSafely<std::int64_t>("age");
        profile.verified = container.decodeSafelyIfPresent<bool>("verified");
        return profile;
    }
};

// T cannot be deduced from the arguments, so each call names it. Only DecodingError is caught: an
// exception of another type leaves the helper and fails the test by itself.
template <class T>
DecodingError decodingFailure(const JSONDecoder& decoder, std::string_view json) {
    try {
        (void)decoder.decode<T>(json);
    } catch (const DecodingError& error) {
        return error;
    }
    // ADD_FAILURE records the failure but does not stop, so some error still has to be returned.
    // The test stays failed even if this placeholder happens to match what the caller expects.
    ADD_FAILURE() << "no DecodingError for " << json;
    return DecodingError::dataCorrupted({}, "none");
}

TEST(Decoding, lenientFieldsBecomeAbsentWhileTheRestOfTheRecordDecodes) {
    const JSONDecoder decoder;
    // Covers three ways to be unusable at once: a number where a string is wanted, a string where
    // a number is wanted, and null. None of them may keep id from being read as 7.
    const auto profile = decoder.decode<Profile>(R"({"id": 7, "name": 12, "age": "12", "verified": null})");
    EXPECT_EQ(profile.id, 7);
    EXPECT_EQ(profile.name, std::nullopt);
    EXPECT_EQ(profile.age, std::nullopt);
    EXPECT_EQ(profile.verified, std::nullopt);

    const auto missing = decoder.decode<Profile>(R"({"id": 7})");
    EXPECT_EQ(missing.name, std::nullopt);
    const auto present = decoder.decode<Profile>(R"({"id": 7, "name": "Ada", "age": 36, "verified": true})");
    EXPECT_EQ(present.name, "Ada");
    EXPECT_EQ(present.age, 36);
    EXPECT_EQ(present.verified, true);
}

TEST(Decoding, strictFieldReportsKindAndPath) {
    const JSONDecoder decoder;
    const auto missing = decodingFailure<Profile>(decoder, R"({"name": "Ada"})");
    EXPECT_EQ(missing.kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(missing.key(), "id");
    EXPECT_EQ(missing.localizedDescription(), "The data couldn’t be read because it is missing.");

    // A key that is present with null is told apart from a key that is absent: valueNotFound here,
    // keyNotFound above.
    const auto null = decodingFailure<Profile>(decoder, R"({"id": null})");
    EXPECT_EQ(null.kind(), DecodingError::Kind::valueNotFound);
    EXPECT_EQ(null.codingPath(), (DecodingError::CodingPath{"id"}));

    // Indexes count from zero, so the bad id in the second element is reported as "Index 1.id".
    const auto nested = decodingFailure<std::vector<Profile>>(decoder, R"([{"id": 1}, {"id": "2"}])");
    EXPECT_EQ(nested.kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(nested.pathDescription(), "Index 1.id");
    EXPECT_EQ(nested.localizedDescription(), "The data couldn’t be read because it isn’t in the correct format.");

    const auto notJSON = decodingFailure<Profile>(decoder, "{\"id\": ");
    EXPECT_EQ(notJSON.kind(), DecodingError::Kind::dataCorrupted);
}

// Numbers are never truncated, wrapped or read from another JSON type.
TEST(Decoding, numericConversionsAreGuarded) {
    const JSONDecoder decoder;
    struct Case {
        const char* json;
        std::optional<std::int64_t> asInt64;
        std::optional<std::uint32_t> asUInt32;
        std::optional<std::int8_t> asInt8;
    };
    // Each row gives the result for three integer widths, with nullopt standing for a
    // DecodingError. For example, 128 fits the first two but is one above the int8_t maximum of
    // 127, and 4294967296 is 2^32, one above the uint32_t maximum. A fraction part of zero is
    // accepted, so "3.0" gives 3 while "3.5" is refused.
    const std::vector<Case> cases = {
        {"12", 12, 12u, std::int8_t{12}},
        {"-1", -1, std::nullopt, std::int8_t{-1}},
        {"3.0", 3, 3u, std::int8_t{3}},
        {"3.5", std::nullopt, std::nullopt, std::nullopt},
        {"-0.0", 0, 0u, std::int8_t{0}},
        {"128", 128, 128u, std::nullopt},
        {"4294967296", 4294967296, std::nullopt, std::nullopt},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max(), std::nullopt, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt, std::nullopt},
        {"18446744073709551616", std::nullopt, std::nullopt, std::nullopt},
        {"1e30", std::nullopt, std::nullopt, std::nullopt},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::nullopt, std::nullopt},
        {"\"12\"", std::nullopt, std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, std::nullopt},
    };
    const auto attempt = [&]<class T>(const char* json) -> std::optional<T> {
        try {
            return decoder.decode<T>(std::string_view(json));
        } catch (const DecodingError&) {
            return std::nullopt;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(attempt.template operator()<std::int64_t>(c.json), c.asInt64);
        EXPECT_EQ(attempt.template operator()<std::uint32_t>(c.json), c.asUInt32);
        EXPECT_EQ(attempt.template operator()<std::int8_t>(c.json), c.asInt8);
    }
    // A number that does not fit the target is dataCorrupted, whereas a value of another JSON type
    // is typeMismatch. 1e39 is a valid double but lies above the float maximum of about 3.4e38.
    EXPECT_EQ(decodingFailure<int>(decoder, "3.5").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingFailure<int>(decoder, "\"3\"").kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingFailure<float>(decoder, "1e39").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_DOUBLE_EQ(decoder.decode<double>(std::string_view("7")), 7.0);
    EXPECT_EQ(decodingFailure<bool>(decoder, "1").kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingFailure<std::string>(decoder, "1").kind(), DecodingError::Kind::typeMismatch);
}

TEST(Decoding, strictISO8601Dates) {
    using namespace std::chrono;
    struct Case {
        const char* text;
        std::optional<sys_seconds> expected;
    };
    const sys_seconds reference = sys_days{2024y / 1 / 2} + 3h + 4min + 5s;
    // The first three rows name the same instant: 05:04:05 less two hours, and 22:04:05 on the
    // previous day plus five hours, both give 03:04:05Z. The refusals cover fractions, a missing
    // zone, a space or lower-case letters as markers, an offset without its colon, unpadded fields
    // and times or days that do not exist. 29 February passes in 2024, a leap year, and fails in
    // 2023.
    const std::vector<Case> cases = {
        {"2024-01-02T03:04:05Z", reference},
        {"2024-01-02T05:04:05+02:00", reference},
        {"2024-01-01T22:04:05-05:00", reference},
        {"2024-01-02T03:04:05.123Z", std::nullopt},
        {"2024-01-02T03:04:05", std::nullopt},
        {"2024-01-02 03:04:05Z", std::nullopt},
        {"2024-01-02t03:04:05z", std::nullopt},
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"2023-02-29T00:00:00Z", std::nullopt},
        {"2024-02-29T00:00:00Z", sys_days{2024y / 2 / 29}},
        {"2024-01-02T24:00:00Z", std::nullopt},
        {"2024-01-02T03:04:60Z", std::nullopt},
        {"2024-01-02T03:04:05+0200", std::nullopt},
        {"2024-1-02T03:04:05Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(basekit::ISO8601DateFormatter::date(c.text), c.expected);
    }
    EXPECT_EQ(basekit::ISO8601DateFormatter::string(reference), "2024-01-02T03:04:05Z");
    // Year 10000 needs five digits and so has no text in the four-digit form; the result is empty
    // rather than a longer string.
    EXPECT_EQ(basekit::ISO8601DateFormatter::string(sys_days{year{10000} / 1 / 1}), std::nullopt);
}

TEST(Decoding, dateStrategies) {
    using namespace std::chrono;
    JSONDecoder iso;
    iso.dateDecodingStrategy = basekit::DateDecodingStrategy::iso8601;
    // 978307200 is the number of seconds from 1970-01-01 to 2001-01-01 in UTC. The same offset
    // returns below for the default strategy.
    EXPECT_EQ(iso.decode<sys_seconds>(std::string_view(R"("2001-01-01T00:00:00Z")")), sys_seconds{978307200s});
    EXPECT_EQ(decodingFailure<sys_seconds>(iso, R"("2001-01-01T00:00:00.5Z")").debugDescription(),
              "Expected date string to be ISO8601-formatted.");
    // Nanosecond clocks reach only the years 1678 to 2262: later dates are refused, not wrapped.
    EXPECT_EQ(decodingFailure<system_clock::time_point>(iso, R"("2300-01-01T00:00:00Z")").kind(),
              DecodingError::Kind::dataCorrupted);

    const JSONDecoder platformDefault;  // seconds since 2001-01-01
    // The number counts from 2001, so the result on the 1970-based clock is 978307200 + 60 =
    // 978307260.
    EXPECT_EQ(platformDefault.decode<sys_seconds>(std::string_view("60")), sys_seconds{978307260s});
    EXPECT_EQ(decodingFailure<system_clock::time_point>(platformDefault, "1e300").kind(),
              DecodingError::Kind::dataCorrupted);

    JSONDecoder unix;
    unix.dateDecodingStrategy = basekit::DateDecodingStrategy::millisecondsSince1970;
    // The target type counts milliseconds, so 1500 keeps its half second.
    EXPECT_EQ(unix.decode<sys_time<milliseconds>>(std::string_view("1500")), sys_time<milliseconds>{1500ms});
}

TEST(Decoding, snakeCaseKeys) {
    // Underscores at either end stay, while inner ones are removed, even when doubled. The first
    // word keeps its case and each later word gets one capital followed by small letters:
    // "one_TWO_three" gives "oneTwoThree" and "URL_path" gives "URLPath". The É row shows that
    // letters outside ASCII follow the same rule.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"first_name", "firstName"},   {"_private", "_private"},     {"trailing_", "trailing_"},
        {"a__b", "aB"},                {"URL_path", "URLPath"},      {"__a_b__", "__aB__"},
        {"already", "already"},        {"alreadyCamel", "alreadyCamel"}, {"x_ÉLAN_y", "xÉlanY"},
        {"___", "___"},                {"", ""},                     {"one_TWO_three", "oneTwoThree"},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(basekit::convertFromSnakeCase(key), expected) << key;

    struct Person {
        std::string firstName;
        static Person decode(const basekit::Decoder& decoder) {
            return Person{decoder.container().decode<std::string>("firstName")};
        }
    };
    const auto decoder = JSONDecoder::snakeCaseDecoder();
    EXPECT_EQ(decoder.decode<Person>(std::string_view(R"({"first_name": "Ada"})")).firstName, "Ada");
    // The default decoder leaves keys as they are, so a lookup of "firstName" does not find
    // "first_name".
    EXPECT_EQ(decodingFailure<Person>(JSONDecoder(), R"({"first_name": "Ada"})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(Decoding, containersAndLooseValues) {
    const JSONDecoder decoder;
    const auto map = decoder.decode<std::map<std::string, std::vector<int>>>(std::string_view(R"({"a": [1, 2], "b": []})"));
    EXPECT_EQ(map.at("a"), (std::vector<int>{1, 2}));
    EXPECT_TRUE(map.at("b").empty());
    // A null element becomes an empty optional and keeps its place, so the list still has two
    // entries.
    const auto optionalValues = decoder.decode<std::vector<std::optional<int>>>(std::string_view("[1, null]"));
    EXPECT_EQ(optionalValues, (std::vector<std::optional<int>>{1, std::nullopt}));
    // ordered_json keeps keys in the order of the text; a sorted map would put "a" first.
    const auto loose = decoder.decode<nlohmann::ordered_json>(std::string_view(R"({"z": 1, "a": 2})"));
    EXPECT_EQ(loose.begin().key(), "z");
}

TEST(Decoding, hostileNestingIsRefusedBeforeItCanExhaustTheStack) {
    // The brackets balance, so depth is the only reason to refuse this text. The 100-level text
    // below guards the other side: a limit set too low would fail there.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(decodingFailure<nlohmann::ordered_json>(JSONDecoder(), deep).kind(), DecodingError::Kind::dataCorrupted);
    const std::string fine = std::string(100, '[') + std::string(100, ']');
    EXPECT_NO_THROW((void)JSONDecoder().decode<nlohmann::ordered_json>(std::string_view(fine)));
}

}  // namespace
