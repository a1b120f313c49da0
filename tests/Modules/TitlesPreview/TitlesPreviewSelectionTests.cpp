/*
 * Checks how a selected place, a number counted from 1 that may be stale or far out of range, is
 * matched against the cues. The back arrow follows place > 1 and the forward arrow place < cue
 * count, with missing captions counted as no cues, so a stale place can still lead back. The title
 * lookup is stricter: it needs a place from 1 to the count and a text that holds more than line
 * breaks.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "Modules/TitlesPreview/TitlesPreviewSelection.h"

namespace tessaloom {
namespace {

using Arrows = TitlesPreviewSelection::Arrows;

// Numbers the cues from 1, so a cue's position equals the place that selects it; the title test
// compares the two.
captions::Subtitles cuesOf(std::initializer_list<const char*> texts) {
    captions::Subtitles subtitles;
    std::vector<captions::Subtitles::Cue> cues;
    std::int64_t position = 1;
    for (const char* text : texts) {
        captions::Subtitles::Cue cue;
        cue.position = position++;
        cue.text = text;
        cues.push_back(cue);
    }
    subtitles.cues = cues;
    return subtitles;
}

// The ends of the range catch arithmetic on the place: lowest - 1 or highest + 1 would overflow,
// which is undefined for signed integers.
constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

TEST(TitlesPreviewSelection, ArrowsShowWhileANeighbourExists) {
    const auto three = cuesOf({"a", "b", "c"});
    struct Row {
        const char* name;
        std::optional<captions::Subtitles> subtitles;
        std::int64_t place;
        Arrows arrows;
    };
    // With three cues, place 0 fails 0 > 1 but passes 0 < 3, hence forward only; place 4 passes 4
    // > 1 and fails 4 < 3, hence back only.
    const Row rows[] = {
        {"no captions", std::nullopt, 1, {false, false}},
        {"no cues", captions::Subtitles{}, 1, {false, false}},
        {"one cue", cuesOf({"a"}), 1, {false, false}},
        {"first of three", three, 1, {false, true}},
        {"middle of three", three, 2, {true, true}},
        {"last of three", three, 3, {true, false}},
        {"before the first leads forward only", three, 0, {false, true}},
        {"the lowest place leads forward only", three, lowest, {false, true}},
        {"past the last leads back only", three, 4, {true, false}},
        {"the highest place leads back only", three, highest, {true, false}},
        {"no captions and a stale place", std::nullopt, 3, {true, false}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(TitlesPreviewSelection::arrows(row.subtitles, row.place), row.arrows) << row.name;
    }
}

TEST(TitlesPreviewSelection, OnlyAPlaceInsideTheCuesGivesATitle) {
    const auto three = cuesOf({"one", "two\nlines", "three"});
    struct Row {
        const char* name;
        std::optional<captions::Subtitles> subtitles;
        std::int64_t place;
        std::optional<std::string> title;
    };
    const Row rows[] = {
        {"first", three, 1, "one"},
        {"a cue of two lines", three, 2, "two\nlines"},
        {"last", three, 3, "three"},
        {"place 0", three, 0, std::nullopt},
        {"count + 1", three, 4, std::nullopt},
        {"the lowest place", three, lowest, std::nullopt},
        {"the highest place", three, highest, std::nullopt},
        {"no captions", std::nullopt, 1, std::nullopt},
        {"captions without cues", captions::Subtitles{}, 1, std::nullopt},
        {"an empty text", cuesOf({""}), 1, std::nullopt},
        {"only line breaks", cuesOf({"\n\r\n\n"}), 1, std::nullopt},
        {"text after line breaks", cuesOf({"\n\nhi"}), 1, "\n\nhi"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TitlesPreviewSelection::titleText(row.subtitles, row.place), row.title);
        // The cue is checked only where a title is expected, because a blank cue has no title and
        // yet is still found.
        const auto* cue = TitlesPreviewSelection::selectedCue(row.subtitles, row.place);
        if (row.title) {
            ASSERT_NE(cue, nullptr);
            EXPECT_EQ(cue->position, row.place);
        }
    }
    EXPECT_EQ(TitlesPreviewSelection::selectedCue(cuesOf({""}), 1)->text, "");  // the cue exists, its title is empty
}

}  // namespace
}  // namespace tessaloom
