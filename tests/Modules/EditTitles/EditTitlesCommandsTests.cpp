/*
 * Tests the functions of EditTitlesCommands, which turn the state of an EditTitlesForm into
 * actions or requests without dispatching anything themselves. Each test fills the fixture's form,
 * calls a command and inspects what comes back: a file path, a conversion request, a report text,
 * a group of field updates or an error. Where the effect on the form matters, the test applies the
 * group's updates by hand in their order, as a store would.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Code/Common/Actions/CaptionsActions.h"
#include "EditTitlesTestSupport.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "Modules/EditTitles/EditTitlesCommands.h"
#include "Modules/EditTitles/EditTitlesFlow.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/FieldUpdate.h"
#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using Conversion = EditTitlesCommands::Conversion;
using ActionType = Actions::ConvertSRT::ActionType;

// Builds cues numbered from 1 with the texts "cue 1", "cue 2" and so on. The times stay at their
// defaults, so these sets suit tests that count or compare cues but not ones that depend on
// timing.
captions::Subtitles commandCues(int count) {
    captions::Subtitles subtitles;
    for (int i = 0; i < count; ++i) {
        subtitles.cues.push_back(captions::Subtitles::Cue{i + 1, {}, {}, "cue " + std::to_string(i + 1), {}});
    }
    return subtitles;
}

// Gives each test a form over its own empty in-memory defaults, so a flag written by one test
// cannot reach the next.
class EditTitlesCommandsTest : public ::testing::Test {
protected:
    // Must stay declared before form: members are initialised in declaration order, and the form's
    // initialiser uses this storage.
    std::shared_ptr<basekit::UserDefaultsStorage> storage =
        std::make_shared<basekit::UserDefaultsStorage>(std::make_shared<testing::SwitchableDefaults>());
    EditTitlesForm form{storage, std::make_shared<testing::FakeFontMetrics>()};
};

TEST_F(EditTitlesCommandsTest, ExportFileFollowsTheMultilineSwitchWithoutFallback) {
    const fs::path generated = "/cache/generated.srt";
    const fs::path reflowed = "/cache/reflowed.srt";
    struct Case {
        bool multiline;
        bool hasGenerated;
        bool hasReflowed;
        std::optional<fs::path> expected;
    };
    // All eight combinations of the three switches. The multiline switch alone picks the file;
    // when the picked one is absent the answer is nullopt even if the other exists. For example,
    // multiline off with only the reflowed file gives nothing, and so does multiline on with only
    // the generated one.
    const Case cases[] = {
        {false, true, true, generated},   {false, true, false, generated},  {false, false, true, std::nullopt},
        {false, false, false, std::nullopt}, {true, true, true, reflowed},    {true, true, false, std::nullopt},
        {true, false, true, reflowed},    {true, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        form.isMultilineEnabled = c.multiline;
        form.subtitlesURL = c.hasGenerated ? std::optional(generated) : std::nullopt;
        form.modifiedSubtitlesURL = c.hasReflowed ? std::optional(reflowed) : std::nullopt;
        const std::string label = std::string("multiline ") + (c.multiline ? "on" : "off") + ", generated " +
                                  (c.hasGenerated ? "yes" : "no") + ", reflowed " + (c.hasReflowed ? "yes" : "no");
        EXPECT_EQ(EditTitlesCommands::exportFileURL(form), c.expected) << label;
        // Each conversion must use the same file choice as exportFileURL, and there must be no
        // request at all when there is no file.
        for (const Conversion conversion : {Conversion::openInFinalCutPro, Conversion::exportFCPXML,
                                            Conversion::exportSRT}) {
            const auto request = EditTitlesCommands::conversionRequest(form, conversion);
            // Fatal on a mismatch, so that the check of the file below runs only when both sides
            // agree that there is one.
            ASSERT_EQ(request.has_value(), c.expected.has_value()) << label;
            if (request) {
                EXPECT_EQ(request->fileUrl, c.expected) << label;
            }
        }
    }
}

// The flag is run through both values because the SRT request must report false even when the form
// holds true; with false alone, a request that copied the flag would look the same as one that
// drops it.
TEST_F(EditTitlesCommandsTest, ConversionsCarryTheirTypeAndOnlyTheSRTExportDropsTheFirstTimeFlag) {
    form.subtitlesURL = fs::path("/cache/generated.srt");
    for (const bool firstTime : {true, false}) {
        form.isFirstTimeOpeningInFCP.setWrappedValue(firstTime);
        const auto open = EditTitlesCommands::conversionRequest(form, Conversion::openInFinalCutPro);
        const auto fcpxml = EditTitlesCommands::conversionRequest(form, Conversion::exportFCPXML);
        const auto srt = EditTitlesCommands::conversionRequest(form, Conversion::exportSRT);
        // Stops the test before the dereferences below if any of the requests is empty.
        ASSERT_TRUE(open && fcpxml && srt);
        EXPECT_EQ(open->actionType, ActionType::open);
        EXPECT_EQ(fcpxml->actionType, ActionType::export_);
        EXPECT_EQ(srt->actionType, ActionType::exportSRT);
        EXPECT_EQ(open->isFirstTimeOpeningInFCP, firstTime);
        EXPECT_EQ(fcpxml->isFirstTimeOpeningInFCP, firstTime);
        EXPECT_FALSE(srt->isFirstTimeOpeningInFCP);
    }
}

// The form is set up so that the report shows each way a value can be printed: a path, nil for an
// absent path, a count, -1 for a set that is absent, and 0 for a set that is present but empty.
// Multiline is on without a reflowed file, which is also a state in which no export file is found.
TEST_F(EditTitlesCommandsTest, NoOpReportNamesEveryInputByteForByte) {
    form.isMultilineEnabled = true;
    form.subtitlesURL = fs::path("/cache/generated.srt");
    form.subtitles = commandCues(3);
    // An empty set, not an absent one: it has to print as 0, while the untouched originalSubtitle
    // prints as -1.
    form.modifiedSubtitles = captions::Subtitles{};
    EXPECT_EQ(EditTitlesCommands::silentNoOpReport(EditTitlesCommands::noExportFileReason(Conversion::exportSRT), form),
              "[DEBUG-TS-NOOP] exportSRT: getSubtitlesURL was nil\n"
              "- isMultilineEnabled: true\n"
              "- subtitlesURL: /cache/generated.srt\n"
              "- modifiedSubtitlesURL: nil\n"
              "- subtitles.cues: 3\n"
              "- originalSubtitle.cues: -1\n"
              "- modifiedSubtitles.cues: 0");
    EXPECT_EQ(EditTitlesCommands::noExportFileReason(Conversion::openInFinalCutPro),
              "openInFinalCutPro: getSubtitlesURL was nil");
    EXPECT_EQ(EditTitlesCommands::noExportFileReason(Conversion::exportFCPXML), "exportFCPXML: getSubtitlesURL was nil");
}

// Loading into a form without cues yields a group of three field updates in a fixed order: the
// original subtitles, the cues decoded from the text, and the path of the file. The members are
// checked by position, so a change of that order has to be made here too.
TEST_F(EditTitlesCommandsTest, LoadingDecodesOnlyIntoAFormWithoutCues) {
    CaptionsInfo captions;
    captions.captions = "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:02,000 --> 00:00:03,000\nWorld\n";
    captions.srtFileURL = "/cache/generated.srt";
    captions.originalSubtitles = commandCues(2);

    const auto loaded = EditTitlesCommands::loadCaptions(form, captions);
    ASSERT_TRUE(loaded);
    const auto* group = loaded->as<unaflow::ActionGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->members().size(), 3U);
    using SubtitlesUpdate = unaflow::Actions::UpdateFormField<EditTitlesForm, std::optional<captions::Subtitles>>;
    using PathUpdate = unaflow::Actions::UpdateFormField<EditTitlesForm, std::optional<fs::path>>;
    // The cast gives null when the member holds another action or an update of another value type,
    // so a wrong kind of update is caught before its value is read.
    const auto* original = group->members()[0].action.as<SubtitlesUpdate>();
    const auto* decoded = group->members()[1].action.as<SubtitlesUpdate>();
    const auto* url = group->members()[2].action.as<PathUpdate>();
    ASSERT_TRUE(original && decoded && url);
    // Two of the updates share one value type, so only the name of the key path tells which field
    // each of them writes.
    EXPECT_EQ(original->keyPath.name(), "originalSubtitle");
    EXPECT_EQ(original->value, captions.originalSubtitles);
    EXPECT_EQ(decoded->keyPath.name(), "subtitles");
    ASSERT_TRUE(decoded->value);
    ASSERT_EQ(decoded->value->cues.size(), 2U);
    EXPECT_EQ(decoded->value->cues[1].text, "World");
    EXPECT_EQ(url->keyPath.name(), "subtitlesURL");
    EXPECT_EQ(url->value, captions.srtFileURL);

    // A form that holds a restored session's cues keeps them for the placeholder result it shows.
    form.subtitles = commandCues(1);
    // A result with no text and no path must yield no action, otherwise it would wipe the restored
    // cue.
    EXPECT_FALSE(EditTitlesCommands::loadCaptions(form, CaptionsInfo{std::nullopt, std::string(), fs::path()}));
}

// A new result replaces the cues an earlier one left (the list, the preview and the exports follow
// the form), together with that result's re-flow; the result the form holds already changes nothing.
TEST_F(EditTitlesCommandsTest, ANewResultReplacesTheCuesOfAnEarlierOne) {
    CaptionsInfo earlier;
    earlier.captions = "1\n00:00:01,000 --> 00:00:02,000\nOld words\n";
    earlier.srtFileURL = "/cache/interview.srt";
    // The results keep the same file path, so a new result has to be recognised by something other
    // than its path.
    CaptionsInfo later = earlier;
    later.captions = "1\n00:00:01,000 --> 00:00:02,500\nNew words\n\n2\n00:00:03,000 --> 00:00:04,000\nMore\n";
    // Has the text and path of the result before it and differs only in its original subtitles. If
    // loading skipped it as already held, originalSubtitle would stay empty and the check in the
    // loop would fail.
    CaptionsInfo onDevice = later;
    onDevice.originalSubtitles = commandCues(2);

    // The store writes a group's field updates one after the other.
    const auto load = [&](const CaptionsInfo& captions) {
        const auto action = EditTitlesCommands::loadCaptions(form, captions);
        // No action means that nothing is written; the checks after the call then see the form
        // unchanged.
        if (!action) return;
        const auto* group = action->as<unaflow::ActionGroup>();
        // A fatal assertion leaves only this lambda, so the test itself goes on with the form as
        // it stands.
        ASSERT_NE(group, nullptr);
        for (const auto& member : group->members()) {
            // Cast to the base of the updates, because the group writes fields of different types
            // and apply needs only the form.
            const auto* update = dynamic_cast<const unaflow::FieldUpdateBase<EditTitlesForm>*>(member.action.fieldUpdate());
            ASSERT_NE(update, nullptr);
            update->apply(form);
        }
    };
    // Brings the form to the state after a first result that the user has re-flowed, which the
    // next result must clear.
    load(earlier);
    form.isMultilineEnabled = true;
    form.modifiedSubtitles = commandCues(3);
    form.modifiedSubtitlesURL = fs::path("/cache/reflowed.srt");
    form.selectedCuePosition = 1;

    struct Case {
        const CaptionsInfo* result;
        std::size_t cues;
        std::string firstText;
    };
    // The form is carried over from row to row, so each result replaces the one before it. The
    // last row returns to the earlier result, which counts as new again because the form no longer
    // holds it.
    for (const Case& row : {Case{&later, 2, "New words"}, Case{&onDevice, 2, "New words"}, Case{&earlier, 1, "Old words"}}) {
        load(*row.result);
        ASSERT_TRUE(form.subtitles);
        ASSERT_EQ(form.subtitles->cues.size(), row.cues);
        EXPECT_EQ(form.subtitles->cues[0].text, row.firstText);
        EXPECT_EQ(form.originalSubtitle, row.result->originalSubtitles);
        EXPECT_FALSE(form.modifiedSubtitles) << "the earlier result's re-flow is gone";
        EXPECT_FALSE(form.isMultilineEnabled);
        // With multiline switched off by the load, the export follows the file of the new result
        // and no longer /cache/reflowed.srt.
        EXPECT_EQ(EditTitlesCommands::exportFileURL(form), std::optional<fs::path>(row.result->srtFileURL));
    }
    form.selectedCuePosition = 1;
    // Switching multiline on again must not make the form look as if it held a different result,
    // since a reload would throw away the user's choice.
    form.isMultilineEnabled = true;
    EXPECT_FALSE(EditTitlesCommands::loadCaptions(form, earlier)) << "the result it holds is not loaded again";
}

// A text that cannot be decoded must yield a single Error action addressed to EditTitlesFlow and
// no group, so that no field of the form is touched.
TEST_F(EditTitlesCommandsTest, UndecodableCaptionsBecomeTheScreensErrorAloneNamingTheLineAndTheRule) {
    // Line indexes count from 0. In the second text, index 4 is the cue number 2 and index 5 its
    // time line, which is refused because the end at 3 seconds lies before the start at 9.
    const std::vector<std::pair<std::string, std::int64_t>> cases{
        {"1\nnot a time line\nHello\n", 1},
        {"1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:09,000 --> 00:00:03,000\nB\n", 5},
    };
    for (const auto& [text, lineIndex] : cases) {
        CaptionsInfo info;
        info.captions = text;
        const auto loaded = EditTitlesCommands::loadCaptions(form, info);
        ASSERT_TRUE(loaded);
        const auto* error = loaded->as<unaflow::Actions::Error>();
        ASSERT_NE(error, nullptr) << "the editor was given cues";
        EXPECT_EQ(*error, unaflow::Actions::Error(captions::SubtitlesCodingError::invalidTime(lineIndex).localizedDescription(),
                                                  EditTitlesFlow::id()));
    }
}

// Both actions travel in one group, so the preferences are reset and the intent is cleared
// together, in that order.
TEST_F(EditTitlesCommandsTest, ConfirmedResetClearsTheIntentInTheSameDispatch) {
    const auto group = EditTitlesCommands::resetPreferences();
    ASSERT_EQ(group.members().size(), 2U);
    EXPECT_TRUE(group.members()[0].action.as<Actions::ResetTextPreferences>());
    const auto* intent = group.members()[1].action.as<unaflow::Actions::UpdateFormField<EditTitlesForm, bool>>();
    ASSERT_NE(intent, nullptr);
    EXPECT_EQ(intent->keyPath.name(), "resetPreferencesIntent");
    EXPECT_FALSE(intent->value);
}

}  // namespace
}  // namespace tessaloom
