/*
 * Converts the cue model to and from JSON through nlohmann's to_json and from_json hooks. The
 * hooks nest: subtitles hold cues, a cue holds two times and its tokens, and storing or getting an
 * inner value calls the overload for its type. Readers fetch fields through small helpers that
 * check kind and range and throw on a mismatch. They fill a local object and assign it to the
 * caller's at the end, so a failed read leaves the target as it was. Writers repair text and
 * numbers first, so that the result can be read back.
 */
#include "Modules/Captions/Core/SubtitlesJSON.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseKit/UnicodeText.h"

namespace captions {

using Json = nlohmann::ordered_json;

namespace {

// readCount and readInteger end with this call and no return after it, which is valid because it
// is marked noreturn. Passing the value itself lets the library add its place in the document to
// the message when diagnostics are compiled in.
[[noreturn]] void wrongKind(const Json& json, const char* key, const char* expected) {
    throw Json::type_error::create(302, std::string("\"") + key + "\" must be " + expected, &json);
}

// The kind is tested first so that the message names the wanted key; at() then throws out_of_range
// for a missing one. The result refers into `json` and lives no longer than it does.
const Json& member(const Json& json, const char* key) {
    if (!json.is_object()) throw Json::type_error::create(302, std::string("expected an object holding \"") + key + "\"", &json);
    return json.at(key);
}

// A number written with a fraction part of zero (3.0) reads as the integer, as the platform's
// decoder reads it; any other fraction is refused.
bool isWholeNumberIn(const Json& value, double low, double highExclusive) {
    if (!value.is_number_float()) return false;
    const double number = value.get<double>();
    // The upper bound is exclusive because the largest 64-bit integers have no exact double: 2^64
    // - 1 rounds up to 2^64, and casting that would be undefined. 3.0 passes; 3.5 fails the trunc
    // comparison.
    return std::isfinite(number) && number == std::trunc(number) && number >= low && number < highExclusive;
}

std::uint64_t readCount(const Json& json, const char* key) {
    const Json& value = member(json, key);
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    // The parser stores non-negative integers as unsigned, but a value built in code, such as
    // Json(5), can be signed. A negative one falls through both remaining tests to the error.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(value.get<std::int64_t>());
    if (isWholeNumberIn(value, 0.0, 18446744073709551616.0)) return static_cast<std::uint64_t>(value.get<double>());
    wrongKind(value, key, "a non-negative integer");
}

std::int64_t readInteger(const Json& json, const char* key) {
    const Json& value = member(json, key);
    // is_number_integer() is also true for unsigned values, so those are excluded here; otherwise
    // a number above 2^63 - 1 would wrap to a negative one instead of reaching the range test
    // below.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    // The lower bound -2^63 is itself a valid result, while 2^63 is one too many, which matches
    // the inclusive and exclusive ends of the check.
    if (isWholeNumberIn(value, -9223372036854775808.0, 9223372036854775808.0)) return static_cast<std::int64_t>(value.get<double>());
    wrongKind(value, key, "an integer within 64 bits");
}

double readNumber(const Json& json, const char* key) {
    const Json& value = member(json, key);
    // Integers pass too, so 3 and 3.0 both read as the double 3.
    if (!value.is_number()) wrongKind(value, key, "a number");
    return value.get<double>();
}

float readFloat(const Json& json, const char* key) {
    const double value = readNumber(json, key);
    // The largest Float is written as 3.4028235e+38, a little above its exact value.
    constexpr double writtenMaximum = 3.4028235e38;
    constexpr double maximum = static_cast<double>(std::numeric_limits<float>::max());
    if (!std::isfinite(value) || std::fabs(value) > writtenMaximum) {
        wrongKind(member(json, key), key, "a number within a Float's range");
    }
    // Values between the exact maximum and its written form are pulled back before the cast, which
    // is undefined outside a Float's range. Thus -3.4028235e38 becomes the lowest finite Float,
    // with copysign keeping the sign.
    if (std::fabs(value) > maximum) return static_cast<float>(std::copysign(maximum, value));
    return static_cast<float>(value);
}

std::string readString(const Json& json, const char* key) {
    const Json& value = member(json, key);
    if (!value.is_string()) wrongKind(value, key, "a string");
    return value.get<std::string>();
}

const Json& readArray(const Json& json, const char* key) {
    const Json& value = member(json, key);
    // Without this check a null would loop zero times and pass for an empty list, and an object
    // would be walked through its values, since nlohmann lets both be iterated.
    if (!value.is_array()) wrongKind(value, key, "an array");
    return value;
}

// A Float written with the fewest digits that read back as the same Float (0.1f as 0.1, not as the
// double 0.10000000149011612), clamped to the finite range that JSON can hold.
Json floatValue(float value) {
    if (std::isnan(value)) return 0.0;
    if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    char text[32];
    // The float overload of to_chars picks the shortest digits, and parsing them as a double gives
    // the number to store. The text has no terminator, so its end is passed on as written.ptr.
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

}  // namespace

void to_json(Json& json, const SubtitleToken& token) {
    json = Json::object();
    // By default the library throws when it serialises a string that is not valid UTF-8, so the
    // text is repaired before it is stored.
    json["text"] = basekit::repairedUTF8(token.text);
    json["startTime"] = token.startTime;
    json["endTime"] = token.endTime;
    json["probability"] = floatValue(token.probability);
    json["logProbability"] = floatValue(token.logProbability);
    json["timestampProbability"] = floatValue(token.timestampProbability);
    json["timestampSumProbability"] = floatValue(token.timestampSumProbability);
    json["voiceLength"] = floatValue(token.voiceLength);
}

void from_json(const Json& json, SubtitleToken& token) {
    SubtitleToken read;
    read.text = readString(json, "text");
    read.startTime = readInteger(json, "startTime");
    read.endTime = readInteger(json, "endTime");
    read.probability = readFloat(json, "probability");
    read.logProbability = readFloat(json, "logProbability");
    read.timestampProbability = readFloat(json, "timestampProbability");
    read.timestampSumProbability = readFloat(json, "timestampSumProbability");
    read.voiceLength = readFloat(json, "voiceLength");
    token = std::move(read);
}

void to_json(Json& json, const Subtitles::Time& time) {
    // Nothing may throw in here: nlohmann leaks a value whose conversion throws half-way.
    json = Json::object();
    json["hour"] = time.hour;
    json["minute"] = time.minute;
    json["second"] = time.second;
    json["millisecond"] = time.millisecond;
    // This mirrors the reader, which refuses a negative number here, and a null, which is how an
    // infinity or NaN would be printed. For -1 or NaN the seconds are worked out from the four
    // fields instead.
    const bool valid = std::isfinite(time.timeInSeconds) && time.timeInSeconds >= 0;
    json["timeInSeconds"] =
        valid ? time.timeInSeconds : Subtitles::Time::secondsOf(time.hour, time.minute, time.second, time.millisecond);
}

void from_json(const Json& json, Subtitles::Time& time) {
    Subtitles::Time read;
    read.hour = readCount(json, "hour");
    read.minute = readCount(json, "minute");
    read.second = readCount(json, "second");
    read.millisecond = readCount(json, "millisecond");
    // Kept as stored, as the model keeps it; a negative value would make the time's comparison
    // meaningless and is refused.
    read.timeInSeconds = readNumber(json, "timeInSeconds");
    // Written as a negated comparison so that NaN, which a value built in code can hold, is
    // refused together with negatives.
    if (!(read.timeInSeconds >= 0)) wrongKind(member(json, "timeInSeconds"), "timeInSeconds", "a number not below 0");
    time = read;
}

void to_json(Json& json, const Subtitles::Cue& cue) {
    json = Json::object();
    json["position"] = cue.position;
    json["startTime"] = cue.startTime;
    json["endTime"] = cue.endTime;
    json["text"] = basekit::repairedUTF8(cue.text);
    // The token overload runs for each element in order; a cue without tokens gets an empty array,
    // so the key is present for the strict reader.
    json["tokens"] = cue.tokens;
}

void from_json(const Json& json, Subtitles::Cue& cue) {
    Subtitles::Cue read;
    read.position = readInteger(json, "position");
    read.startTime = member(json, "startTime").get<Subtitles::Time>();
    read.endTime = member(json, "endTime").get<Subtitles::Time>();
    read.text = readString(json, "text");
    // One bad token throws out of the loop and so rejects the cue, and with it the whole document
    // being read.
    for (const Json& token : readArray(json, "tokens")) read.tokens.push_back(token.get<SubtitleToken>());
    cue = std::move(read);
}

void to_json(Json& json, const Subtitles& subtitles) {
    json = Json::object();
    json["cues"] = subtitles.cues.get();
}

void from_json(const Json& json, Subtitles& subtitles) {
    Subtitles read;
    // Array order becomes cue order; positions are not compared with one another here, so
    // duplicates or gaps are not refused.
    for (const Json& cue : readArray(json, "cues")) read.cues.push_back(cue.get<Subtitles::Cue>());
    subtitles = std::move(read);
}

}  // namespace captions
