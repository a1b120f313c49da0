/*
 * Checks the rules behind the subtitles list: which set of cues is shown, which row is marked, and
 * what a tap or an arrow writes. The stored selection is a place counted from 1, while rows are
 * counted from 0, and it is clamped to the shown cues when read. The rules do not change the form
 * themselves; they return an optional action, which writtenPlace() unpacks. The preview mapping is
 * tested along with them because it must agree with the list on the selected cue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Modules/SubtitlesList/SubtitlesListRules.h"
#include "Modules/TitlesPreview/TitlesPreviewMapping.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/Modules/EditTitles/EditTitlesTestSupport.h"

namespace tessaloom {
namespace {

using namespace SubtitlesListRules;

// Takes the numbers as given, so a test can build sets that start late or repeat a number, as
// imported subtitles may. The text follows the number: 5 gives "cue 5".
captions::Subtitles cuesNumbered(const std::vector<std::int64_t>& positions) {
    captions::Subtitles subtitles;
    for (const std::int64_t position : positions) {
        subtitles.cues.push_back(captions::Subtitles::Cue{position, {}, {}, "cue " + std::to_string(position), {}});
    }
    return subtitles;
}

// Numbers run from 1 to count, so number and place agree. A count of 0 gives a set that exists but
// has no cues.
captions::Subtitles cuesOf(int count) {
    std::vector<std::int64_t> positions;
    for (int i = 1; i <= count; ++i) positions.push_back(i);
    return cuesNumbered(positions);
}

// Empty in three cases: no action, an action of another kind, or an update of a different field.
// Otherwise it is the place to be stored.
std::optional<std::int64_t> writtenPlace(const std::optional<unaflow::AnyAction>& action) {
    if (!action) return std::nullopt;
    const auto* update = action->as<unaflow::Actions::UpdateFormField<EditTitlesForm, std::int64_t>>();
    if (!update || update->keyPath.name() != "selectedCuePosition") return std::nullopt;
    return update->value;
}

class SubtitlesListRulesTest : public ::testing::Test {
protected:
    EditTitlesForm form{std::make_shared<basekit::UserDefaultsStorage>(std::make_shared<testing::SwitchableDefaults>()),
                        std::make_shared<testing::FakeFontMetrics>()};

    std::vector<bool> selectedRows() const {
        // Every row is asked on its own, so a rule that marked two rows, or none, would show in
        // the result.
        const auto& shown = shownSubtitles(form);
        std::vector<bool> rows;
        for (std::size_t i = 0; i < cueCount(shown); ++i) {
            rows.push_back(isRowSelected(i, form.selectedCuePosition, cueCount(shown)));
        }
        return rows;
    }
};

TEST_F(SubtitlesListRulesTest, ShownSetFollowsTheMultilineSwitchWithoutFallback) {
    form.subtitles = cuesOf(3);
    EXPECT_EQ(cueCount(shownSubtitles(form)), 3U);
    form.isMultilineEnabled = true;
    // The original three cues are still in the form, but with the switch on only the re-flowed set
    // counts, and there is none yet.
    EXPECT_FALSE(shownSubtitles(form));
    EXPECT_FALSE(selectCue(form, 0)) << "no re-flowed cues: a tap selects nothing";
    form.modifiedSubtitles = cuesOf(5);
    EXPECT_EQ(cueCount(shownSubtitles(form)), 5U);
}

TEST_F(SubtitlesListRulesTest, RowsAreSelectedAndTappedByPlaceNotByNumber) {
    struct Case {
        std::vector<std::int64_t> positions;
        std::int64_t selection;
        std::vector<bool> selected;
    };
    const Case cases[] = {
        {{5, 6, 7}, 1, {true, false, false}},   // numbers start at 5: place 1 is the first row
        {{5, 6, 7}, 5, {false, false, true}},   // a number read as a place is clamped to the last
        {{1, 1, 2}, 2, {false, true, false}},   // duplicate numbers: one row only
        {{1, 2, 3}, 0, {true, false, false}},   // below the range reads as the first
        {{1, 2, 3}, -7, {true, false, false}},
    };
    for (const Case& c : cases) {
        form.subtitles = cuesNumbered(c.positions);
        form.selectedCuePosition = c.selection;
        // Traced for numbers 5, 6, 7: selection 5 is a place beyond the three rows, is clamped to
        // 3 and marks the last row, although the first cue bears the number 5.
        EXPECT_EQ(selectedRows(), c.selected) << "selection " << c.selection;
    }
    form.subtitles = cuesNumbered({5, 6, 7});
    // Row 0 writes place 1 and row 2 writes place 3, not the cue numbers 5 and 7. Row 3 lies past
    // the end, so nothing is written.
    EXPECT_EQ(writtenPlace(selectCue(form, 0)), 1);
    EXPECT_EQ(writtenPlace(selectCue(form, 2)), 3);
    EXPECT_FALSE(selectCue(form, 3));
}

TEST_F(SubtitlesListRulesTest, ArrowsStepFromTheClampedPlaceAndStayWithinTheCues) {
    struct Case {
        int count;
        std::int64_t selection;
        bool next;
        std::optional<std::int64_t> written;
    };
    const Case cases[] = {
        {4, 1, false, std::nullopt},  // first cue, previous: stays
        {4, 4, true, std::nullopt},   // last cue, next: stays
        {4, 2, true, 3},
        {4, 2, false, 1},
        {4, 8, false, 3},             // a stale selection steps from the last cue
        {4, 8, true, 4},              // ... and next brings it back into range
        {4, 0, true, 2},
        {0, 1, true, std::nullopt},   // no cues, nothing to step
    };
    for (const Case& c : cases) {
        form.subtitles = cuesOf(c.count);
        form.selectedCuePosition = c.selection;
        // The selection is clamped first, then stepped, and the result is written only if it
        // differs from what is stored. With 4 cues, selection 8 becomes 4: previous gives 3, and
        // next stays at 4, which is still written because the form holds 8. Selection 4 with next
        // also ends at 4 but writes nothing.
        EXPECT_EQ(writtenPlace(changeSelectedCue(form, c.next)), c.written)
            << c.count << " cues at " << c.selection << (c.next ? " next" : " previous");
    }
}

TEST_F(SubtitlesListRulesTest, SwitchingToFewerCuesSelectsTheLastOfThem) {
    form.subtitles = cuesOf(10);
    form.modifiedSubtitles = cuesOf(4);
    form.selectedCuePosition = 8;
    // Among ten cues place 8 is the row with index 7.
    EXPECT_TRUE(selectedRows()[7]);
    form.isMultilineEnabled = true;
    // Nothing has rewritten the selection: the form still holds 8, which is read as 4 now that
    // four cues are shown.
    EXPECT_EQ(selectedRows(), (std::vector<bool>{false, false, false, true}));

    TitlesPreviewProps<int> preview;
    fillTitlesPreviewValues(form, preview);
    EXPECT_EQ(preview.selectedCuePosition, 4) << "the preview draws the same cue the list marks";
    EXPECT_EQ(preview.subtitles, form.modifiedSubtitles);
}

TEST_F(SubtitlesListRulesTest, PreviewTakesTheFaceColourAndTheBoxColourOnlyWhileOn) {
    // All three colours differ, so a value taken from the wrong field cannot pass unnoticed.
    form.textColor = captions::Color{0.1, 0.2, 0.3, 1};
    form.faceEffect.color = captions::Color{0.9, 0.8, 0.7, 1};
    form.textBackgroundColor = captions::Color{0, 0, 1, 0.5};
    struct Case {
        bool face;
        bool box;
    };
    // Goes through all four combinations to show that the two switches are independent: the face
    // switch decides only the text colour, the box switch only the background.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        form.faceEffect.isEnabled = c.face;
        form.isTextBackgroundEnabled = c.box;
        TitlesPreviewProps<int> preview;
        fillTitlesPreviewValues(form, preview);
        EXPECT_EQ(preview.textColor, c.face ? form.faceEffect.color : form.textColor);
        // A background that is off is passed as no value at all rather than as a transparent
        // colour.
        EXPECT_EQ(preview.textBackgroundColor, c.box ? std::optional(form.textBackgroundColor) : std::nullopt);
    }
}

TEST(SubtitlesListTimeText, FormatsEachFieldAsStored) {
    using Time = captions::Subtitles::Time;
    EXPECT_EQ(timeText(Time::fromFields(1, 2, 3, 4)), "01:02:03.004");
    EXPECT_EQ(timeText(Time::fromFields(1, 2, 8, 504)), "01:02:08.504");
    EXPECT_EQ(timeText(Time::fromFields(0, 0, 0, 0)), "00:00:00.000");
    // Fields are padded, to two digits or three for milliseconds, but neither cut nor carried
    // over: 75 minutes stay 75 instead of adding an hour, and 123 hours keep all their digits.
    EXPECT_EQ(timeText(Time::fromFields(123, 75, 9, 10)), "123:75:09.010");
}

}  // namespace
}  // namespace tessaloom
