/*
 * Exercises the caption model from three sides: value semantics, copy-on-write sharing of the cue
 * list, and conversion to and from JSON, with the UTF-8 repair and trimming helpers tested last.
 * Times compare by whole milliseconds, and cue equality, hashing and sorting rest on that, so many
 * checks pair values whose fields differ but whose milliseconds agree. The sharing and JSON tests
 * start from one fixture, sample(), which is rebuilt on each call, so a test can damage its own
 * value and still compare against a fresh one. Tables of named rows apply one change at a time,
 * and SCOPED_TRACE puts the row's name into a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/SubtitlesJSON.h"
#include "BaseKit/UnicodeText.h"

using namespace captions;

namespace {

using Cue = Subtitles::Cue;
using Time = Subtitles::Time;
using Json = nlohmann::ordered_json;

// Leaves the four clock fields at zero and sets only timeInSeconds. Such a time can equal one from
// fromFields, because comparison reads the seconds value and not the fields.
Time seconds(double value) { return Time{0, 0, 0, 0, value}; }

TEST(SubtitlesTime, ComparesWholeMillisecondsOfItsSeconds) {
    // Both values truncate to 1000 ms. Rounding would give 1000 and 1001 and make them unequal.
    EXPECT_EQ(seconds(1.0004), seconds(1.0009));
    EXPECT_NE(seconds(0.999), seconds(1.0));
    // Sixty seconds and one minute both come to 60.0 s, so fields outside the usual clock range
    // are no obstacle to equality.
    EXPECT_EQ(Time::fromFields(0, 0, 60, 0), Time::fromFields(0, 1, 0, 0));
    // The formula, not the fields: 1 + 1 × 0.001 is 1.0009999…, which truncates to 1000 ms.
    EXPECT_EQ(Time::fromFields(0, 0, 1, 1), Time::fromFields(0, 0, 1, 0));
    EXPECT_NE(Time::fromFields(0, 0, 1, 2), Time::fromFields(0, 0, 1, 0));
    // Equal times must hash alike or unordered containers would treat them as two keys, so the
    // hash cannot be built from the fields.
    EXPECT_EQ(std::hash<Time>{}(Time::fromFields(0, 0, 60, 0)), std::hash<Time>{}(Time::fromFields(0, 1, 0, 0)));
    // 1 × 3600 + 2 × 60 + 5 + 42 × 0.001 = 3725.042.
    EXPECT_EQ(Time::fromFields(1, 2, 5, 42).timeInSeconds, 3725.042);

    // Values no producer makes still compare without undefined behaviour.
    EXPECT_EQ(seconds(-5).wholeMilliseconds(), 0u);
    // Converting NaN, a negative or an oversized double to an unsigned integer is undefined in
    // C++, so these inputs need their own branch: NaN and negatives become 0, and infinity takes
    // the largest value.
    EXPECT_EQ(seconds(std::nan("")).wholeMilliseconds(), 0u);
    EXPECT_EQ(seconds(std::numeric_limits<double>::infinity()).wholeMilliseconds(),
              std::numeric_limits<std::uint64_t>::max());
}

TEST(SubtitlesCue, EqualityAndHashing) {
    const SubtitleToken token{"Hi", 10, 20, 0.5f, -0.7f, 0.1f, 0.2f, 3.0f};
    const Cue a{1, seconds(1.0004), seconds(2), "Hi", {token}};
    Cue b = a;
    // The start now differs from a's both in its fields and by 0.4 ms, yet both count as 1000 ms,
    // so cue equality and the cue hash must not notice.
    b.startTime = Time::fromFields(0, 0, 1, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Cue>{}(a), std::hash<Cue>{}(b));

    Cue otherProbability = a;
    otherProbability.tokens[0].probability = 0.6f;
    // Equality is stricter than the hash: a changed probability makes the cues unequal even though
    // the token hash ignores it. Equal values still always share a hash, which is all a hash
    // needs.
    EXPECT_NE(a, otherProbability);
    // A token hashes only its text and times, so the hashes still agree.
    EXPECT_EQ(std::hash<SubtitleToken>{}(token), std::hash<SubtitleToken>{}(otherProbability.tokens[0]));

    Cue otherPosition = a;
    otherPosition.position = 2;
    Cue otherText = a;
    otherText.text = "Ho";
    Cue noTokens = a;
    noTokens.tokens.clear();
    // a and b collapse into one entry. The other three differ from a in position, text and token
    // list respectively, so four entries remain.
    const std::unordered_set<Cue> set{a, b, otherPosition, otherText, noTokens};
    EXPECT_EQ(set.size(), 4u);
}

TEST(SubtitlesSort, StableByStartWithoutRenumbering) {
    // b1 and b2 both start at 2 s, and b2 ends earlier (2.5 s against 3 s). Using the end time as
    // a tie-breaker would swap them; a stable sort keeps them in list order.
    std::vector<Cue> cues = {{1, seconds(3), seconds(4), "c", {}},
                             {2, seconds(1), seconds(2), "a", {}},
                             {3, seconds(2), seconds(3), "b1", {}},
                             {4, seconds(2), seconds(2.5), "b2", {}}};
    Subtitles::sortCuesByStartTime(cues);
    std::vector<std::string> texts;
    std::vector<std::int64_t> positions;
    for (const Cue& cue : cues) {
        texts.push_back(cue.text);
        positions.push_back(cue.position);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b1", "b2", "c"}));
    // Positions travel with their cues instead of being reassigned, so the cue that was first
    // still carries 1 at the end of the list.
    EXPECT_EQ(positions, (std::vector<std::int64_t>{2, 3, 4, 1}));
}

// The shared fixture. The second cue holds the awkward values: a negative position, 75 minutes, a
// line break in the text and no tokens. Its start is 100 × 3600 + 75 × 60 = 364500 s, so the two
// cues are already in start order, which the sharing test relies on.
Subtitles sample() {
    return Subtitles{{Cue{1, Time::fromFields(0, 0, 1, 500), Time::fromFields(0, 0, 2, 0), "Hello",
                          {SubtitleToken{"[_BEG_]", 1500, 1500, 1.0f, 0.0f, 0.1f, 0.1f, 0.0f},
                           SubtitleToken{" Hello", 1500, 2000, 0.93f, -0.0725f, 0.01f, 0.35f, 12.5f}}},
                      Cue{-2, Time::fromFields(100, 75, 0, 0), Time::fromFields(100, 75, 0, 1), "line\nbreak", {}}}};
}

TEST(SubtitlesSharing, CopiesShareCuesUntilOneIsWritten) {
    const Subtitles original = sample();
    Subtitles copy = original;
    EXPECT_TRUE(copy.cues.sharesBufferWith(original.cues));

    // Reading through a const view, comparing and sorting a list already in order keep the share.
    const Subtitles& view = copy;
    // Access through the const reference picks the const overloads. The same loop over the
    // non-const copy could detach the buffer, because a mutable reference handed out may be
    // written through.
    std::size_t tokenCount = 0;
    for (const Cue& cue : view.cues) tokenCount += cue.tokens.size();
    EXPECT_EQ(tokenCount, 2u);
    EXPECT_EQ(view.cues[1].text, "line\nbreak");
    EXPECT_EQ(copy, original);
    // The list is passed as mutable, so the sort has to find out that the order is already right
    // before it touches the cues for writing.
    Subtitles::sortCuesByStartTime(copy.cues);
    EXPECT_TRUE(copy.cues.sharesBufferWith(original.cues));

    // Mutable indexing is the moment of separation: copy gets its own cues first, and the
    // assignment then lands there while original keeps "Hello".
    copy.cues[0].text = "Changed";
    EXPECT_FALSE(copy.cues.sharesBufferWith(original.cues));
    EXPECT_EQ(original.cues[0].text, "Hello");
    EXPECT_EQ(copy.cues[0].text, "Changed");
    EXPECT_NE(copy, original);

    // A value that no longer shares its buffer writes in place.
    const Cue* before = std::as_const(copy.cues).data();
    copy.cues[1].text = "again";
    copy.cues.back().position = 5;
    for (Cue& cue : copy.cues) cue.tokens.clear();
    // as_const reads the address without asking for write access, which might itself move the
    // buffer. An unchanged address shows that indexing, back() and the mutable loop made no
    // further copy.
    EXPECT_EQ(std::as_const(copy.cues).data(), before);
}

// Runs each mutating operation of the cue list against a pair that shares its buffer. A new
// mutating operation belongs in this table, since one that forgets to detach would change both
// copies. Every row must really alter the value, because the loop also expects the written side to
// differ from sample().
TEST(SubtitlesSharing, AWriteNeverShowsInTheOtherCopy) {
    struct Row {
        const char* name;
        std::function<void(Subtitles&)> write;
    };
    // Starts at 0.5 s, before the fixture's first cue at 1.5 s, so appending it puts the list out
    // of order.
    const Cue extra{9, seconds(0.5), seconds(0.75), "early", {}};
    const std::vector<Row> rows = {
        {"element", [](Subtitles& s) { s.cues[1].tokens.push_back({}); }},
        {"at", [](Subtitles& s) { s.cues.at(0).position = 42; }},
        {"front and back", [](Subtitles& s) { s.cues.front().text = s.cues.back().text; }},
        {"iteration", [](Subtitles& s) { for (Cue& cue : s.cues) cue.text += "!"; }},
        {"push_back", [&](Subtitles& s) { s.cues.push_back(extra); }},
        {"emplace_back", [](Subtitles& s) { s.cues.emplace_back(); }},
        {"pop_back", [](Subtitles& s) { s.cues.pop_back(); }},
        {"insert", [&](Subtitles& s) { s.cues.insert(s.cues.cbegin() + 1, extra); }},
        {"erase", [](Subtitles& s) { s.cues.erase(s.cues.cbegin()); }},
        {"erase range", [](Subtitles& s) { s.cues.erase(s.cues.cbegin(), s.cues.cend()); }},
        {"resize", [](Subtitles& s) { s.cues.resize(5); }},
        {"clear", [](Subtitles& s) { s.cues.clear(); }},
        {"sort", [&](Subtitles& s) {
             // Without this cue the list would already be sorted, the sort would keep the share,
             // and the loop's last check would fail.
             s.cues.push_back(extra);
             Subtitles::sortCuesByStartTime(s.cues);
         }},
        {"whole list", [](Subtitles& s) { s.cues = std::vector<Cue>{}; }},
        {"mutate", [](Subtitles& s) { s.cues.mutate()[0].endTime = seconds(7); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Either copy may be the one written: the other keeps the cues it had.
        for (const bool writeTheCopy : {true, false}) {
            // A new pair for each direction keeps one row's write from reaching the next.
            Subtitles original = sample();
            Subtitles copy = original;
            Subtitles& written = writeTheCopy ? copy : original;
            const Subtitles& untouched = writeTheCopy ? original : copy;
            row.write(written);
            // Compared with a newly built sample and not with the written side, so a write that
            // leaked into both copies cannot hide.
            EXPECT_EQ(untouched, sample());
            EXPECT_NE(written, sample());
            EXPECT_FALSE(written.cues.sharesBufferWith(untouched.cues));
        }
    }
}

TEST(SubtitlesSharing, EqualityComparesCuesNotBuffers) {
    const Subtitles a = sample();
    const Subtitles b = sample();
    // Two separate calls build two buffers, so the equality that follows can only come from
    // comparing the cues.
    EXPECT_FALSE(a.cues.sharesBufferWith(b.cues));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.cues, b.cues.get());

    // Cue equality still applies: times compare by whole milliseconds.
    Subtitles nearlySame = sample();
    // 1.5 s becomes 1.5004 s, which is still 1500 ms.
    nearlySame.cues[0].startTime.timeInSeconds += 0.0004;
    EXPECT_EQ(nearlySame, a);

    Subtitles fewer = sample();
    fewer.cues.pop_back();
    EXPECT_NE(fewer, a);
    EXPECT_NE(Subtitles{}, a);
    EXPECT_EQ(Subtitles{}, Subtitles{std::vector<Cue>{}});
}

TEST(SubtitlesSharing, AMovedFromValueIsEmptyAndUsable) {
    Subtitles source = sample();
    const Subtitles target = std::move(source);
    EXPECT_EQ(target, sample());
    EXPECT_TRUE(source.cues.empty());  // NOLINT(bugprone-use-after-move): the state after a move is the point
    // The moved-from list has to accept new cues without reaching the buffer that target now owns,
    // which the comparison two lines below confirms.
    source.cues.push_back(target.cues[0]);
    EXPECT_EQ(source.cues.size(), 1u);
    EXPECT_EQ(target, sample());

    Subtitles assigned;
    // Move assignment must leave the source empty just as move construction does; by now source
    // holds the one cue pushed above.
    assigned = std::move(source);
    EXPECT_EQ(assigned.cues.size(), 1u);
    EXPECT_TRUE(source.cues.empty());  // NOLINT(bugprone-use-after-move)
}

TEST(SubtitlesJSON, WritesKeysInFieldOrderAndReadsBackExactly) {
    const Json json = sample();
    // ordered_json keeps insertion order, so the exact string pins the order in which fields are
    // written. The token numbers must also print as short floats: 0.93f simply widened to double
    // would appear as 0.93000000715…
    EXPECT_EQ(json["cues"][0].dump(),
              R"({"position":1,"startTime":{"hour":0,"minute":0,"second":1,"millisecond":500,"timeInSeconds":1.5},)"
              R"("endTime":{"hour":0,"minute":0,"second":2,"millisecond":0,"timeInSeconds":2.0},"text":"Hello","tokens":[)"
              R"({"text":"[_BEG_]","startTime":1500,"endTime":1500,"probability":1.0,"logProbability":0.0,)"
              R"("timestampProbability":0.1,"timestampSumProbability":0.1,"voiceLength":0.0},)"
              R"({"text":" Hello","startTime":1500,"endTime":2000,"probability":0.93,"logProbability":-0.0725,)"
              R"("timestampProbability":0.01,"timestampSumProbability":0.35,"voiceLength":12.5}]})");

    const Subtitles back = Json::parse(json.dump()).get<Subtitles>();
    EXPECT_EQ(back, sample());
    // Checked separately because cue equality ignores the clock fields: 75 minutes must come back
    // as 75, not carried over into hours.
    EXPECT_EQ(back.cues[1].startTime.minute, 75u);
    EXPECT_EQ(back.cues[0].tokens[1].logProbability, -0.0725f);
}

TEST(SubtitlesJSON, ReadingIsStrict) {
    struct Row {
        const char* name;
        std::function<void(Json&)> change;
    };
    // Each row breaks one value of an otherwise valid document. The largest unsigned 64-bit number
    // does not fit the signed position, and 1e300 is far above the float maximum of about 3.4e38.
    const std::vector<Row> rows = {
        {"missing tokens", [](Json& j) { j["cues"][0].erase("tokens"); }},
        {"missing timeInSeconds", [](Json& j) { j["cues"][0]["startTime"].erase("timeInSeconds"); }},
        {"negative hour", [](Json& j) { j["cues"][0]["startTime"]["hour"] = -1; }},
        {"fractional hour", [](Json& j) { j["cues"][0]["startTime"]["hour"] = 3.5; }},
        {"string minute", [](Json& j) { j["cues"][0]["endTime"]["minute"] = "1"; }},
        {"negative seconds", [](Json& j) { j["cues"][0]["endTime"]["timeInSeconds"] = -0.5; }},
        {"fractional position", [](Json& j) { j["cues"][0]["position"] = 1.5; }},
        {"position above 64 bits", [](Json& j) { j["cues"][0]["position"] = std::numeric_limits<std::uint64_t>::max(); }},
        {"null text", [](Json& j) { j["cues"][0]["text"] = nullptr; }},
        {"token time as string", [](Json& j) { j["cues"][0]["tokens"][0]["startTime"] = "0"; }},
        {"token probability beyond Float", [](Json& j) { j["cues"][0]["tokens"][0]["probability"] = 1e300; }},
        {"cues not an array", [](Json& j) { j["cues"] = Json::object(); }},
        {"cue not an object", [](Json& j) { j["cues"][0] = 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Json json = sample();
        row.change(json);
        // The library's base exception type accepts a missing key, a wrong type and a value out of
        // range alike; the test pins the refusal, not its wording.
        EXPECT_THROW(json.get<Subtitles>(), nlohmann::json::exception);
    }

    Json extra = sample();
    // Strictness covers the known keys only: additional keys are ignored, both inside a cue and at
    // the top level.
    extra["cues"][0]["unknown"] = true;
    extra["version"] = 2;
    EXPECT_EQ(extra.get<Subtitles>(), sample());

    // A fraction part of zero is still a whole number.
    Json wholeFloat = sample();
    wholeFloat["cues"][0]["startTime"]["hour"] = 3.0;
    wholeFloat["cues"][0]["position"] = -4.0;
    const Subtitles read = wholeFloat.get<Subtitles>();
    EXPECT_EQ(read.cues[0].startTime.hour, 3u);
    EXPECT_EQ(read.cues[0].position, -4);
}

TEST(SubtitlesJSON, WritingRepairsTextAndKeepsNumbersReadable) {
    Subtitles subtitles = sample();
    // A token that ends inside a character, as the recogniser's pieces of CJK text and emoji do.
    subtitles.cues[0].tokens[0].text = "\xE4\xBD";
    // JSON has no infinity or NaN, and the library would write them as null. The writer therefore
    // substitutes finite numbers: the lowest float for minus infinity and 0 for NaN.
    subtitles.cues[0].tokens[0].logProbability = -std::numeric_limits<float>::infinity();
    subtitles.cues[0].tokens[0].probability = std::nanf("");
    // The byte FF cannot occur in UTF-8, and dump() throws on ill-formed strings by default, so
    // text must be repaired before it reaches the serialiser.
    subtitles.cues[0].text = "ok \xFF";
    const std::string text = Json(subtitles).dump();
    const Subtitles back = Json::parse(text).get<Subtitles>();
    EXPECT_EQ(back.cues[0].tokens[0].text, "\xEF\xBF\xBD");
    EXPECT_EQ(back.cues[0].text, "ok \xEF\xBF\xBD");
    EXPECT_EQ(back.cues[0].tokens[0].logProbability, -std::numeric_limits<float>::max());
    EXPECT_EQ(back.cues[0].tokens[0].probability, 0.0f);

    // A time that breaks the invariant is written as its fields say.
    Subtitles broken = sample();
    broken.cues[0].endTime.timeInSeconds = std::nan("");
    broken.cues[1].startTime.timeInSeconds = -3;
    const Subtitles repaired = Json::parse(Json(broken).dump()).get<Subtitles>();
    EXPECT_EQ(repaired.cues[0].endTime.timeInSeconds, 2.0);
    // Recomputed from the fields: 100 × 3600 + 75 × 60 = 364500. The broken end time above gives
    // 2.0 from its 2 seconds in the same way.
    EXPECT_EQ(repaired.cues[1].startTime.timeInSeconds, 364500.0);
}

TEST(SubtitlesText, RepairsIllFormedUTF8PerMaximalSubpart) {
    struct Row {
        std::string in;
        std::string out;
    };
    const std::string r = "\xEF\xBF\xBD";
    // One mark replaces each longest run that could still begin a valid character. E2 82 is such a
    // run and gives one mark; ED may not be followed by A0, so the surrogate's three bytes fail
    // one by one and give three. The last input is split into two literals because \x80b would be
    // read as a single escape.
    for (const Row& row : std::vector<Row>{{"plain", "plain"},
                                           {"\xC3\xA9", "\xC3\xA9"},
                                           {"\xE2\x82", r},                       // truncated three-byte
                                           {"\xE2\x82x", r + "x"},                // one subpart, then x
                                           {"\xC0\xAF", r + r},                   // overlong: two bytes, two marks
                                           {"\xED\xA0\x80", r + r + r},           // surrogate
                                           {"\xF4\x90\x80\x80", r + r + r + r},   // above U+10FFFF
                                           {"\xF0\x9F\x8E", r},                   // truncated emoji
                                           {"a\x80" "b", "a" + r + "b"}}) {
        EXPECT_EQ(basekit::repairedUTF8(row.in), row.out) << row.in;
        // A string is valid exactly when repairing leaves it unchanged, so the two functions must
        // agree on every row.
        EXPECT_EQ(basekit::isValidUTF8(row.in), row.in == row.out);
    }
    // Trimming goes beyond ASCII: the ends hold U+2028, U+00A0 and U+3000. The blank between x and
    // y stays.
    EXPECT_EQ(basekit::trimmingWhiteSpaceAndLineBreaks(" \n\t\xE2\x80\xA8 x y \xC2\xA0\r\n\xE3\x80\x80"), "x y");
    EXPECT_EQ(basekit::trimmingWhiteSpaceAndLineBreaks(" \n "), "");
}

}  // namespace
