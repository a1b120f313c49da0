/*
 * Checks two rules of the captions screen: which text the version label shows, and what a step
 * back does in each generating stage. The back step cases start from a store filled with a file,
 * its size and edited subtitles, run the step, then compare the reduced actions, the saved session
 * key and the fields that remain.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BaseKit/InMemoryUserDefaults.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/Captions/CaptionsRootRules.h"
#include "Modules/EditTitles/SavedSession.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

// The label falls back to "Line Spacing" for the build name "Dev" or when there is no version. The
// comparison is case sensitive, so "dev" with 3.0 shows 3.0, and the version is passed through
// untrimmed, spaces included.
TEST(CaptionsRootRulesTest, VersionLabel) {
    const struct {
        const char* build;
        std::optional<std::string> version;
        const char* label;
    } cases[] = {
        {"Dev", std::string("2.4.1"), "Line Spacing"},
        {"Release", std::string("2.4.1"), "2.4.1"},
        {"Release", std::nullopt, "Line Spacing"},
        {"Release", std::string(" 2.4.1 (77)"), " 2.4.1 (77)"},
        {"dev", std::string("3.0"), "3.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(captionsVersionName(c.build, c.version), c.label) << c.build;
    }
}

struct BackStepFixture {
    // Declared before test, because the constructor's initialiser list hands services to
    // prepared() while building the store.
    roottest::FakeServices services;
    std::shared_ptr<basekit::InMemoryUserDefaults> defaults = std::make_shared<basekit::InMemoryUserDefaults>();
    unaflow::XCTestStore<AppState> test;

    explicit BackStepFixture(GeneratingStage stage) : test(prepared(services, std::move(stage))) {
        defaults->setString("{}", std::string(SavedSession::storageKey));
    }

    // Static because it runs before the fixture is fully built. It fills the four fields the back
    // step may clear, so a field found empty afterwards was cleared by the step.
    static AppState prepared(const roottest::FakeServices& services, GeneratingStage stage) {
        AppState state(services.services());
        state.generateCaptionsForm.progress = std::move(stage);
        state.selectFileForm.selectedFile = AudioFile{"talk", "/cache/talk.mov"};
        state.selectFileForm.selectedFileSize = 2048;
        state.editTitlesForm.modifiedSubtitlesURL = "/cache/talk_modified.srt";
        state.editTitlesForm.modifiedSubtitles = captions::Subtitles{};
        return state;
    }

    // Each reduced action: a field update by its path, anything else by its description.
    std::vector<std::string> reduced() const {
        // The order of the names is part of what tests compare. An action that is neither a field
        // update nor a progress update adds no entry.
        std::vector<std::string> names;
        for (const auto& logged : test.reducedActions()) {
            if (const auto* update = logged.value.fieldUpdate()) names.push_back(update->pathName());
            else if (const auto* progress = logged.value.as<Actions::UpdateGeneratingProgress>())
                names.push_back(progress->stage.as<GeneratingStage::None>() ? "progress none" : "progress other");
        }
        return names;
    }
};

// From finished, the step returns progress to none and drops the session but keeps the file. From
// none, it clears the file fields, in the listed order, and leaves the session. While work is
// running it changes nothing.
TEST(CaptionsRootRulesTest, BackStepByStage) {
    CaptionsInfo result;
    result.srtFileURL = "/cache/talk.srt";
    const struct {
        const char* name;
        GeneratingStage stage;
        std::vector<std::string> actions;
        bool sessionKept;
        bool fileKept;
        bool enabled;
    } cases[] = {
        {"finished", GeneratingStage::finished(result), {"progress none"}, false, true, true},
        {"none", GeneratingStage::none(),
         {"selectedFile", "selectedFileSize", "modifiedSubtitles", "modifiedSubtitlesURL"}, true, false, true},
        {"running", GeneratingStage::generatingCaptions(0.3), {}, true, true, false},
        {"downloading", GeneratingStage::downloadingModel(WhisperModelType::small, {0.1, 1, 10}), {}, true, true, false},
    };
    for (const auto& c : cases) {
        // A fresh store and defaults for each case keep one step's changes out of the next.
        BackStepFixture fixture(c.stage);
        EXPECT_EQ(isCaptionsBackEnabled(c.stage), c.enabled) << c.name;
        // Called even for stages where back is disabled, so the rule itself has to ignore the step
        // and not rely on the button being off.
        captionsBackStep(*fixture.test.store(), fixture.defaults.get());
        fixture.test.runUntilIdle();
        EXPECT_EQ(fixture.reduced(), c.actions) << c.name;
        EXPECT_EQ(fixture.defaults->string(std::string(SavedSession::storageKey)).has_value(), c.sessionKept) << c.name;
        const auto state = fixture.test.state();
        EXPECT_EQ(state->selectFileForm.selectedFile.has_value(), c.fileKept) << c.name;
        EXPECT_EQ(state->selectFileForm.selectedFileSize.has_value(), c.fileKept) << c.name;
        EXPECT_EQ(state->editTitlesForm.modifiedSubtitlesURL.has_value(), c.fileKept) << c.name;
        EXPECT_EQ(state->editTitlesForm.modifiedSubtitles.has_value(), c.fileKept) << c.name;
    }
}

}  // namespace
}  // namespace tessaloom
