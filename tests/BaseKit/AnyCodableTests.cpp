/*
 * Checks the type-erased JSON value AnyCodable: what each kind of JSON decodes to, how values
 * print and encode, which of them cannot be encoded, and when two of them are equal. Equality
 * looks at the stored kind as well as the number, so the expected values have to be built with the
 * matching constructor. A value without a JSON form is found only when encode is called, not when
 * it is created.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "BaseKit/AnyCodable.h"
#include "BaseKit/DecodingError.h"
#include "BaseKit/EncodingError.h"
#include "BaseKit/JSONDecoder.h"

namespace {

using basekit::AnyCodable;

// Goes through the real decoder, so the choice between the kinds is tested along with the value.
AnyCodable decoded(std::string_view json) { return basekit::JSONDecoder().decode<AnyCodable>(json); }

TEST(AnyCodable, DecodesEachJSONKindInTheGivenOrder) {
    EXPECT_TRUE(decoded("null").isNull());
    EXPECT_TRUE(std::holds_alternative<bool>(decoded("true").value()));  // never the integer 1
    EXPECT_EQ(decoded("true"), AnyCodable(true));
    EXPECT_EQ(decoded("42"), AnyCodable(42));
    EXPECT_EQ(decoded("-42"), AnyCodable(-42));
    EXPECT_EQ(decoded("9223372036854775807"), AnyCodable(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(decoded("18446744073709551615"), AnyCodable(std::numeric_limits<std::uint64_t>::max()));
    // This is one more than the largest signed 64-bit number, so it is the first value that has to
    // be stored as unsigned.
    EXPECT_TRUE(std::holds_alternative<std::uint64_t>(decoded("9223372036854775808").value()));
    EXPECT_EQ(decoded("42.5"), AnyCodable(42.5));
    EXPECT_EQ(decoded("\"a\""), AnyCodable("a"));
    EXPECT_EQ(decoded(R"([1, "a", null])"), AnyCodable::array({1, "a", nullptr}));
    EXPECT_EQ(decoded(R"({"b": [true], "a": {}})"),
              AnyCodable(AnyCodable::Object{{"a", AnyCodable::Object{}}, {"b", AnyCodable::array({true})}}));
}

TEST(AnyCodable, NullRoundTripsAndPrintsAsNil) {
    const AnyCodable null = decoded("null");
    EXPECT_EQ(null.encode().dump(), "null");
    // Printing and encoding differ on purpose-built texts: the description says nil, while the
    // JSON above says null.
    EXPECT_EQ(null.description(), "nil");
    EXPECT_EQ(null.debugDescription(), "AnyCodable(nil)");
    // An optional without a value counts as null and leaves no trace of its type.
    EXPECT_EQ(AnyCodable(std::optional<int>()), AnyCodable(nullptr));
    EXPECT_EQ(AnyCodable("a").debugDescription(), "AnyCodable(\"a\")");
    EXPECT_EQ(AnyCodable(2.0).description(), "2.0");
    EXPECT_EQ(decoded(R"([1, "a", null])").description(), R"([1, "a", nil])");
}

TEST(AnyCodable, EncodesEveryKindItKnows) {
    // The float 0.1f has to come out as 0.1, without the extra digits that widening it to double
    // would show. The date is written as seconds from a later starting point than the one it was
    // built with: 978307201 becomes 1.0, so the starting points lie 978307200 seconds apart.
    const struct {
        AnyCodable value;
        const char* json;
    } rows[] = {
        {AnyCodable::array({1, "a", std::optional<int>()}), R"([1,"a",null])"},
        {AnyCodable::exact(std::int8_t{-8}), "-8"},
        {AnyCodable::exact(std::uint64_t{18446744073709551615u}), "18446744073709551615"},
        {AnyCodable(0.1f), "0.1"},
        {AnyCodable(AnyCodable::URL{"https://example.com/a"}), R"("https://example.com/a")"},
        {AnyCodable(AnyCodable::Date(std::chrono::seconds(978307201))), "1.0"},
        {AnyCodable::dictionary({{"k", 1}, {"k", 2}}), R"({"k":1})"},  // the first value of a repeated key
    };
    for (const auto& row : rows) EXPECT_EQ(row.value.encode().dump(), row.json) << row.json;
}

TEST(AnyCodable, WhatHasNoJSONFormFailsWithTheFixedText) {
    // The three rows fail for different reasons: a key that is not text, an unsupported value
    // inside an array, which shows that the error comes up through containers, and a number that
    // JSON cannot express.
    const AnyCodable rows[] = {
        AnyCodable::dictionary({{1, "a"}}),
        AnyCodable::array({AnyCodable::opaque(std::pair<int, int>{1, 2})}),
        AnyCodable(std::numeric_limits<double>::infinity()),
    };
    for (const auto& value : rows) {
        try {
            value.encode();
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << value.description();
        } catch (const basekit::EncodingError& error) {
            EXPECT_EQ(error.debugDescription(), "AnyCodable value cannot be encoded");
        }
    }
}

TEST(AnyCodable, KindsNeverMix) {
    EXPECT_NE(AnyCodable(1), AnyCodable(1.0));
    // Wrapping with exact keeps the given integer type as a kind of its own, so it differs from
    // the plain constructor even for the same number.
    EXPECT_NE(AnyCodable(1), AnyCodable::exact(std::int64_t{1}));
    EXPECT_NE(AnyCodable(1), AnyCodable(1u));
    EXPECT_EQ(AnyCodable(nullptr), AnyCodable());
    EXPECT_EQ(AnyCodable::exact(std::int32_t{3}), AnyCodable::exact(std::int32_t{3}));
    // Texts compare by canonical equivalence: "é" precomposed and decomposed.
    EXPECT_EQ(AnyCodable("\xC3\xA9"), AnyCodable("e\xCC\x81"));
    const AnyCodable date(AnyCodable::Date{});
    // A date is not equal even to itself, so values that contain dates cannot be checked with
    // EXPECT_EQ.
    EXPECT_NE(date, date);
    EXPECT_EQ(AnyCodable::dictionary({{"a", 1}, {"b", 2}}), AnyCodable::dictionary({{"b", 2}, {"a", 1}}));
    // The rule about kinds also applies inside containers: 2 and 2.0 make these arrays differ.
    EXPECT_NE(decoded(R"([1, 2])"), decoded(R"([1, 2.0])"));
}

}  // namespace
