/*
 * Checks helpers that turn values into JSON objects or text and that edit raw JSON bytes, along
 * with the texts of two error types. The conversions give an empty result, or drop the element,
 * when a value cannot be encoded or is not an object. The byte helpers instead hand back their
 * input unchanged when its shape does not suit them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "BaseKit/CustomError.h"
#include "BaseKit/JSONObjectUtilities.h"
#include "BaseKit/SomeError.h"
#include "tests/support/LocalizedErrorAssertions.h"

namespace {

using basekit::Bytes;
using basekit::toBytes;
using basekit::toString;

struct Point {
    double x = 0;
    double y = 0;
    // Being a template, this serves any nlohmann JSON type, ordered_json included, and the library
    // finds it through argument-dependent lookup.
    template <class Json>
    friend void to_json(Json& json, const Point& point) {
        json = Json::object();
        json["x"] = point.x;
        json["y"] = point.y;
    }
};

TEST(ErrorRecords, exactTexts) {
    EXPECT_LOCALIZED_ERROR(throw basekit::SomeError(), basekit::SomeError, "Some error occurred. Please try again later");
    EXPECT_LOCALIZED_ERROR(throw basekit::CustomError("There isn't access to Application Support Directory"),
                           basekit::CustomError, "There isn't access to Application Support Directory");
    const basekit::CustomError withoutText;
    EXPECT_EQ(withoutText.errorDescription(), "");
    EXPECT_FALSE(withoutText.text().has_value());
}

TEST(JSONObjectUtilities, dictionaryOnlyForObjects) {
    const auto object = basekit::dictionary(Point{1.5, 2});
    // ASSERT rather than EXPECT, because the next line dereferences the optional and must not run
    // when it is empty.
    ASSERT_TRUE(object.has_value());
    EXPECT_EQ((*object)["x"], 1.5);
    EXPECT_EQ(basekit::dictionary(std::vector<int>{1, 2}), std::nullopt);
    EXPECT_EQ(basekit::dictionary(42), std::nullopt);
    // A number the JSON text cannot hold makes the value unencodable, never a silent null.
    EXPECT_EQ(basekit::dictionary(Point{std::numeric_limits<double>::quiet_NaN(), 0}), std::nullopt);
}

TEST(JSONObjectUtilities, jsonArrayKeepsOrderAndDropsNonObjects) {
    const auto objects = basekit::jsonArray(std::vector<Point>{{1, 1}, {2, 2}, {3, 3}});
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2]["x"], 3.0);
    // Infinity has no JSON form, so the second point is dropped and the first one stays.
    const auto mixed = basekit::jsonArray(std::vector<Point>{{1, 1}, {std::numeric_limits<double>::infinity(), 0}});
    EXPECT_EQ(mixed.size(), 1u);
}

TEST(JSONObjectUtilities, jsonStringIsCompactAndRefusesWhatJSONCannotHold) {
    nlohmann::ordered_json map = {{"b", 1}, {"a", "x"}};
    EXPECT_EQ(basekit::jsonString(map), R"({"b":1,"a":"x"})");
    // The byte 0xFF never occurs in valid UTF-8, so the whole map is refused, not just this entry.
    map["bad"] = std::string("\xff");
    EXPECT_EQ(basekit::jsonString(map), std::nullopt);
}

TEST(JSONObjectUtilities, unwrapJSONDataBy) {
    struct Case {
        const char* input;
        const char* key;
        const char* expected;
    };
    // A found value is written out anew in compact form, so {"url": "x"} loses its space. When the
    // key is absent, or the input is not an object or not JSON, the original text comes back with
    // its spacing intact.
    const std::vector<Case> cases = {
        {R"({"link": "abc"})", "link", R"("abc")"},
        {R"({"link": {"url": "x"}, "other": 1})", "link", R"({"url":"x"})"},
        {R"({"link": null})", "link", "null"},
        {R"({"other": 1})", "link", R"({"other": 1})"},
        {R"(["link"])", "link", R"(["link"])"},
        {"not json", "link", "not json"},
        {"", "link", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(toString(basekit::unwrapJSONDataBy(toBytes(c.input), c.key)), c.expected);
    }
    // The quotes belong to the result: three letters and two quotes make 5 bytes.
    EXPECT_EQ(basekit::unwrapJSONDataBy(toBytes(R"({"link": "abc"})"), "link").size(), 5u);
}

TEST(JSONObjectUtilities, applyBlockForJSONObject) {
    int runs = 0;
    const auto block = [&](nlohmann::ordered_json& object) {
        ++runs;
        object["added"] = true;
    };
    EXPECT_EQ(toString(basekit::applyBlockForJSONObject(toBytes(R"({"a": 1})"), block)), R"({"a":1,"added":true})");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(toString(basekit::applyBlockForJSONObject(toBytes("[1]"), block)), "[1]");
    EXPECT_EQ(toString(basekit::applyBlockForJSONObject(toBytes("{"), block)), "{");
    // Still 1, so the block ran for neither the array nor the broken text.
    EXPECT_EQ(runs, 1);
}

TEST(JSONObjectUtilities, applyBlockForEachJSONObject) {
    int runs = 0;
    const auto block = [&](nlohmann::ordered_json& object) { object["n"] = ++runs; };
    // The numbering shows that elements are visited from first to last; the old 0 in the second
    // one is overwritten with 2.
    EXPECT_EQ(toString(basekit::applyBlockForEachJSONObject(toBytes(R"([{}, {"n": 0}])"), block)), R"([{"n":1},{"n":2}])");
    runs = 0;
    // It is all or nothing: the 2 in the middle keeps the block from running even on the object
    // before it, and the text returns with its spacing.
    const std::string mixed = R"([{"a": 1}, 2, {"b": 3}])";
    EXPECT_EQ(toString(basekit::applyBlockForEachJSONObject(toBytes(mixed), block)), mixed);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(toString(basekit::applyBlockForEachJSONObject(toBytes(R"({"a": 1})"), block)), R"({"a": 1})");
}

}  // namespace
