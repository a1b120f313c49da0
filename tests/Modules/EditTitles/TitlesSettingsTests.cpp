/*
 * Tests re-flowing subtitles from a settings panel, from the actions a control change produces to
 * the form that stores the outcome. The first tests call TitlesSettingsRequests on hand-built
 * states, with no store involved. The fixture tests run a store with TitlesSettingsMiddleware: a
 * dispatched request ends up as a block in HeldExecutor, the test releases that block, and the
 * recorder shows which outcome reached the store. start() has to run before other fixture helpers,
 * and a replacement executor_ or pool_ has to be in place before it. The last test feeds outcomes
 * straight into the form's reducer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/EditTitlesFlow.h"
#include "Modules/EditTitles/TitlesSettingsMiddleware.h"
#include "Modules/EditTitles/TitlesSettingsRequests.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using testing::RecordingAppMiddleware;

// Four short cues without word timings, as read from an SRT file.
captions::Subtitles fixtureCues() {
    // The word counts 4, 4, 4 and 2 matter: later tests derive their expected cue counts from
    // them, such as 7 cues at two words a cue. Changing the text means recomputing those numbers.
    return captions::Subtitles::Coder().decode(
        "1\n00:00:00,000 --> 00:00:02,000\none two three four\n\n"
        "2\n00:00:02,000 --> 00:00:04,000\nfive six seven eight\n\n"
        "3\n00:00:04,000 --> 00:00:06,000\nnine ten eleven twelve\n\n"
        "4\n00:00:06,000 --> 00:00:08,000\nthirteen fourteen\n");
}

// Builds the state that a request is derived from. The sliders are fixed at 3 words and 2 lines,
// so a test that moves one slider expects the other's value unchanged in the request. With no file
// given, the selection keeps its default.
AppState makeState(std::optional<captions::Subtitles> original, std::optional<captions::Subtitles> shown,
                   std::optional<std::string> file, std::optional<fs::path> modified = std::nullopt) {
    AppState state(roottest::FakeServices().services());
    state.editTitlesForm.originalSubtitle = std::move(original);
    state.editTitlesForm.subtitles = std::move(shown);
    state.editTitlesForm.modifiedSubtitlesURL = std::move(modified);
    state.editTitlesForm.maximumWordsInLine = 3.0;
    state.editTitlesForm.multilineValue = 2.0;
    if (file) state.selectFileForm.selectedFile = AudioFile{*file, "/media/" + *file};
    return state;
}

// Flattens a group while keeping its order, because the tests check positions as well as contents.
std::vector<unaflow::AnyAction> membersOf(const unaflow::ActionGroup& group) {
    std::vector<unaflow::AnyAction> actions;
    for (const auto& member : group.members()) actions.push_back(member.action);
    return actions;
}

// The value type is part of the match: V is deduced from the argument, so the boolean toggle needs
// a bool and the sliders need a double. An update carrying another type makes the cast yield null
// and the result false.
template <class V>
bool isFieldUpdate(const unaflow::AnyAction& action, const char* field, V value) {
    const auto* update = action.as<unaflow::Actions::UpdateFormField<EditTitlesForm, V>>();
    return update && update->keyPath.name() == field && update->value == value;
}

// --- what the panel dispatches -------------------------------------------------------------------

TEST(TitlesSettingsRequests, TogglingOnReflowsOnlyWhenThePreconditionHolds) {
    const auto generated = fixtureCues();
    // A one-cue set that differs from the four generated cues, so comparing the request's
    // subtitles with the generated ones shows which of the two sources was used.
    captions::Subtitles other;
    other.cues = std::vector<captions::Subtitles::Cue>{generated.cues[0]};
    struct Row {
        const char* name;
        AppState state;
        bool reflows;
        std::string notDispatched;
    };
    // The rows cover the condition for a re-flow on toggling: a selected file, cues from either
    // source, and no re-flowed file yet. Original cues win over shown ones. When one part is
    // absent, the second printed line reports the inputs, with nil for an absent value and only
    // the file name of the modified path.
    const std::vector<Row> rows{
        {"all present, starts from the original cues", makeState(generated, other, "talk.mov"), true, ""},
        {"shown cues only", makeState(std::nullopt, generated, "talk.mov"), true, ""},
        {"a re-flowed file exists", makeState(generated, other, "talk.mov", fs::path("/cache/talk_A.srt")), false,
         "[DEBUG-TS-NOOP] ModifySRTFile NOT dispatched (precondition failed). modifiedURL=talk_A.srt origCues=4 "
         "subCues=1 file=talk.mov"},
        {"no cues", makeState(std::nullopt, std::nullopt, "talk.mov"), false,
         "[DEBUG-TS-NOOP] ModifySRTFile NOT dispatched (precondition failed). modifiedURL=nil origCues=nil "
         "subCues=nil file=talk.mov"},
        {"no file", makeState(generated, std::nullopt, std::nullopt), false,
         "[DEBUG-TS-NOOP] ModifySRTFile NOT dispatched (precondition failed). modifiedURL=nil origCues=4 "
         "subCues=nil file=nil"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> printed;
        const auto actions = membersOf(TitlesSettingsRequests::isMultilineEnabledChanged(
            row.state, true, [&](const std::string& line) { printed.push_back(line); }));
        // The flag update comes last in both cases, after the request if there is one. The sliders
        // use the opposite order, with the field update first.
        ASSERT_EQ(actions.size(), row.reflows ? 2U : 1U);
        EXPECT_TRUE(isFieldUpdate(actions.back(), "isMultilineEnabled", true));
        // No alert either way: the failed precondition only prints.
        for (const auto& action : actions) EXPECT_FALSE(action.as<unaflow::Actions::Error>());
        ASSERT_FALSE(printed.empty());
        const std::string head = "[DEBUG-TS-NOOP] isMultilineEnabled toggled ON\n- willDispatchModifySRTFile: " +
                                 std::string(row.reflows ? "true" : "false");
        // Only the start of the diagnostic is compared here; ToggleDiagnosticNamesEveryInput
        // checks the complete text.
        EXPECT_EQ(printed.front().rfind(head, 0), 0U);
        if (row.reflows) {
            const auto* request = actions.front().as<Actions::ModifySRTFile>();
            ASSERT_TRUE(request);
            EXPECT_EQ(request->fileName, "talk.mov");
            EXPECT_EQ(request->subtitles, generated);
            // The form holds the limits as doubles, 3.0 and 2.0, and the request carries them as
            // whole numbers.
            EXPECT_EQ(request->maximumWordsPerLine, 3);
            EXPECT_EQ(request->maximumLines, 2);
            EXPECT_EQ(printed.size(), 1U);
        } else {
            ASSERT_EQ(printed.size(), 2U);
            EXPECT_EQ(printed[1], row.notDispatched);
        }
    }
}

TEST(TitlesSettingsRequests, ToggleDiagnosticNamesEveryInput) {
    // Original cues are absent and shown cues present, so the text has to report nil for one and 4
    // for the other while still announcing a dispatch.
    const auto state = makeState(std::nullopt, fixtureCues(), "talk.mov");
    EXPECT_EQ(TitlesSettingsRequests::toggledOnText(state),
              "[DEBUG-TS-NOOP] isMultilineEnabled toggled ON\n- willDispatchModifySRTFile: true\n"
              "- modifiedSubtitlesURL isNil: true\n- originalSubtitle.cues: nil\n- subtitles.cues: 4\n"
              "- selectedFile.name: talk.mov");
}

TEST(TitlesSettingsRequests, TogglingOffOnlyStoresTheFlag) {
    std::vector<std::string> printed;
    // This state has cues, a file and no re-flowed file, so switching on would request a re-flow.
    // A single action therefore shows that it is the off direction that suppresses the request,
    // not a missing input.
    const auto actions = membersOf(TitlesSettingsRequests::isMultilineEnabledChanged(
        makeState(fixtureCues(), std::nullopt, "talk.mov"), false, [&](const std::string& line) { printed.push_back(line); }));
    ASSERT_EQ(actions.size(), 1U);
    EXPECT_TRUE(isFieldUpdate(actions[0], "isMultilineEnabled", false));
    EXPECT_TRUE(printed.empty());
}

TEST(TitlesSettingsRequests, SlidersStoreTheirValueAndReflowWhenCuesAndAFileArePresent) {
    const auto cues = fixtureCues();
    struct Row {
        const char* name;
        bool words;  // the words slider, else the lines slider
        double value;
        AppState state;
        // Empty when the inputs do not allow a re-flow; the slider value is still stored in that
        // case.
        std::optional<std::pair<std::int64_t, std::int64_t>> request;  // words per line, lines per cue
    };
    // An existing re-flowed file blocks the toggle's request but must not block a slider's, since
    // a new limit calls for a new re-flow. The flag is left at the form's default.
    auto toggledOffWithFile = makeState(cues, std::nullopt, "a.wav", fs::path("/cache/a_B.srt"));
    // Fractions are cut off, not rounded: 7.9 words becomes 7 and 4.99 lines becomes 4. The slider
    // that did not move supplies its state value, so the pairs read 7 and 2, or 3 and 4.
    const std::vector<Row> rows{
        {"words 7, toggle off, re-flowed file present", true, 7.0, toggledOffWithFile, std::pair{7, 2}},
        {"words truncated", true, 7.9, makeState(cues, std::nullopt, "a.wav"), std::pair{7, 2}},
        {"lines truncated", false, 4.99, makeState(std::nullopt, cues, "a.wav"), std::pair{3, 4}},
        {"words without cues", true, 5.0, makeState(std::nullopt, std::nullopt, "a.wav"), std::nullopt},
        {"lines without a file", false, 5.0, makeState(cues, cues, std::nullopt), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto group = row.words ? TitlesSettingsRequests::maximumWordsInLineChanged(row.state, row.value)
                                     : TitlesSettingsRequests::multilineValueChanged(row.state, row.value);
        ASSERT_TRUE(group);
        const auto actions = membersOf(*group);
        ASSERT_EQ(actions.size(), row.request ? 2U : 1U);
        // The stored field keeps the exact slider value, so 7.9 stays 7.9 here although the
        // request below carries 7.
        EXPECT_TRUE(isFieldUpdate(actions[0], row.words ? "maximumWordsInLine" : "multilineValue", row.value));
        if (!row.request) continue;
        const auto* request = actions[1].as<Actions::ModifySRTFile>();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->subtitles, cues);
        EXPECT_EQ(request->maximumWordsPerLine, row.request->first);
        EXPECT_EQ(request->maximumLines, row.request->second);
    }
}

TEST(TitlesSettingsRequests, NonFiniteSliderValuesAreRefused) {
    const auto state = makeState(fixtureCues(), std::nullopt, "a.wav");
    // NaN and infinities have no integer equivalent, and converting them to one is undefined
    // behaviour in C++. The functions return no group at all, so not even the field update is
    // dispatched.
    for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(TitlesSettingsRequests::maximumWordsInLineChanged(state, value));
        EXPECT_FALSE(TitlesSettingsRequests::multilineValueChanged(state, value));
    }
}

// --- the re-flow middleware ----------------------------------------------------------------------

// Holds every posted block until the test releases it, so results can come back in any order.
class HeldExecutor final : public unaflow::Executor {
public:
    // The block is stored but not run. Notifying after the lock is dropped lets a woken waiter
    // take the mutex straight away.
    void post(std::function<void()> work) override {
        {
            const std::lock_guard lock(mutex_);
            held_.push_back(std::move(work));
        }
        changed_.notify_all();
    }
    // Counts blocks posted since construction, including released ones, because release() leaves
    // the slots in place. The predicate also covers posts made before the wait began. Returns
    // false after 20 seconds, so a lost post fails the test instead of hanging it.
    bool waitForHeld(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return held_.size() >= count; });
    }
    // Runs the block on the calling thread, outside the lock, so that work which posts again does
    // not deadlock. The emptied slot stays in the vector and later indexes keep their meaning.
    // Release an index once only; an index not yet posted makes at() throw.
    void release(std::size_t index) {
        std::function<void()> work;
        {
            const std::lock_guard lock(mutex_);
            work = std::move(held_.at(index));
        }
        work();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void()>> held_;
};

// Owns one store with the middleware under test and a recorder subscribed to it, plus a cache
// directory for the files that re-flows write. Tests that loop over several cases call start()
// again for a fresh store.
class TitlesSettingsMiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is named after the running test, so tests do not see one another's files,
        // and anything left by an aborted run is removed first.
        caches_ = fs::temp_directory_path() /
                  ("titles-settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(caches_);
    }
    void TearDown() override {
        // Let go of the store before deleting the directory that its middleware's service writes
        // to.
        store_.reset();
        fs::remove_all(caches_);
    }

    void start(AppState state) {
        // pool_ is read here and executor_ a few lines below, so replacing either after this call
        // has no effect on the running store.
        store_ = unaflow::EnvironmentStore<AppState>::create(
            std::move(state), {}, unaflow::StoreRuntime{std::make_shared<unaflow::ManualExecutor>(), pool_, nullptr});
        // Shared so that copies of the generator lambda advance one counter. It starts afresh with
        // each start(), so the first file is named UUID1, and the numbers follow the order in
        // which the service asks for them, not the order of the requests.
        auto uuids = std::make_shared<int>(0);
        TitlesSettingsEnvironment environment{
            executor_,
            captions::SRTModifierService({[dir = caches_] { return dir; },
                                          [uuids] { return "UUID" + std::to_string(++*uuids); }}),
            [this](const std::string& line) {
                // Lines can arrive from a pool thread while the test reads them, so both sides
                // take this mutex.
                const std::lock_guard lock(printedMutex_);
                printed_.push_back(line);
            }};
        unaflow::subscribe<TitlesSettingsMiddleware>(*store_, std::move(environment));
        recorder_ = unaflow::subscribe<RecordingAppMiddleware>(*store_);
    }

    // Dispatches a request and waits until its re-flow is held.
    void request(std::int64_t words, std::int64_t lines, captions::Subtitles cues = fixtureCues()) {
        // The action takes lines before words, the reverse of this helper's parameters. Both are
        // integers, so swapping them would compile unnoticed.
        store_->dispatch(Actions::ModifySRTFile{"talk.mov", std::move(cues), lines, words});
        // Waits for the running total, not for one more block, because the executor's count never
        // goes down.
        ASSERT_TRUE(executor_->waitForHeld(++requests_));
    }

    // The count is a total over the recorded actions, so a test expecting several outcomes has to
    // raise it each time.
    template <class A>
    bool waitFor(std::size_t count) {
        return recorder_->waitUntil([&](const auto& actions) { return RecordingAppMiddleware::count<A>(actions) >= count; });
    }

    // Waits until the middleware has handled everything dispatched so far: a marker request is held.
    void settle() { request(1, 1); }

    // Returns a copy, so the caller can inspect the lines without holding the lock.
    std::vector<std::string> printed() {
        const std::lock_guard lock(printedMutex_);
        return printed_;
    }

    // Keeps the snapshot in state_ so that the returned reference stays valid. The next call
    // replaces the snapshot, so copy the form if it must outlive that.
    const EditTitlesForm& form() { return (state_ = store_->state())->editTitlesForm; }

    fs::path caches_;
    std::shared_ptr<HeldExecutor> executor_ = std::make_shared<HeldExecutor>();
    // Carries the middleware's queue; a test may swap in a ManualExecutor before start() to order hand-offs.
    std::shared_ptr<unaflow::Executor> pool_ = std::make_shared<unaflow::ThreadPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store_;
    std::shared_ptr<RecordingAppMiddleware> recorder_;
    std::shared_ptr<const AppState> state_;
    // Includes the markers sent by settle(). The newest held block has index requests_ - 1. Set
    // this back to 0 whenever executor_ is replaced, or request() waits for blocks that never
    // come.
    std::size_t requests_ = 0;
    std::mutex printedMutex_;
    std::vector<std::string> printed_;
};

TEST_F(TitlesSettingsMiddlewareTest, SuccessStoresTheNewCuesAndFile) {
    start(makeState(fixtureCues(), fixtureCues(), "talk.mov"));
    request(2, 1);
    executor_->release(0);
    ASSERT_TRUE(waitFor<Actions::UpdateSRTFile>(1));

    ASSERT_TRUE(form().modifiedSubtitlesURL);
    EXPECT_EQ(*form().modifiedSubtitlesURL, caches_ / "talk.mov_UUID1.srt");
    EXPECT_TRUE(fs::exists(*form().modifiedSubtitlesURL));
    ASSERT_TRUE(form().modifiedSubtitles);
    // Four cues of four, four, four and two words at two words a cue.
    EXPECT_EQ(form().modifiedSubtitles->cues.size(), 7U);
    EXPECT_EQ(form().modifiedSubtitles->cues[0].text, "one two");

    const auto lines = printed();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0],
              "[DEBUG-TS-NOOP] TitlesSettingsMiddleware received ModifySRTFile\n- fileName: talk.mov\n- cues: 4\n"
              "- totalTokens: 0\n- cuesWithZeroTokens: 4\n- maxWordsPerLine: 2\n- maxLinesPerCue: 1");
    // The elapsed time varies between runs, so the text before it and the text after it are
    // checked separately.
    EXPECT_EQ(lines[1].rfind("[DEBUG-TS-NOOP] modifySubtitles succeeded in ", 0), 0U);
    EXPECT_NE(lines[1].find("s → " + (caches_ / "talk.mov_UUID1.srt").string() + " (modCues=7)"), std::string::npos);
}

TEST_F(TitlesSettingsMiddlewareTest, FailuresBecomeTheScreensAlertAndKeepTheEarlierResult) {
    auto mixed = fixtureCues();
    // Giving a token to the first cue alone creates a mixture, which is rejected, whereas the
    // plain fixture with no tokens anywhere re-flows successfully. The changed list is assigned
    // back to take effect.
    auto cues = mixed.cues.get();
    cues[0].tokens.push_back(captions::SubtitleToken{" one", 0, 500, 0.9f, 0, 0, 0, 0});
    mixed.cues = cues;
    struct Row {
        const char* name;
        captions::Subtitles cues;
        std::int64_t words;
        std::int64_t lines;
        std::string alert;
    };
    // The last row pairs a negative limit with no cues at all, which shows that the limits are
    // checked even when there is nothing to split.
    const std::vector<Row> rows{
        {"some cues without tokens", mixed, 3, 2, "Error while modifying SRT - missingTokenData"},
        {"no words per line", fixtureCues(), 0, 2,
         "Error while modifying SRT - invalidParameters(\"maxWordsPerLine and maxLinesPerCue must be greater than 0.\")"},
        {"negative lines, no cues", captions::Subtitles{}, 3, -1,
         "Error while modifying SRT - invalidParameters(\"maxWordsPerLine and maxLinesPerCue must be greater than 0.\")"},
    };
    // The state starts with an earlier re-flowed file so that each failure can be shown to leave
    // it untouched.
    start(makeState(fixtureCues(), fixtureCues(), "talk.mov", fs::path("/cache/earlier.srt")));
    std::size_t errors = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        request(row.words, row.lines, row.cues);
        executor_->release(requests_ - 1);
        // Errors accumulate over the rows because they share one store, hence the rising count.
        ASSERT_TRUE(waitFor<unaflow::Actions::Error>(++errors));
        const auto error = recorder_->actions().back().as<unaflow::Actions::Error>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->error, row.alert);
        // The error must carry the id of the edit titles flow, which ties the alert to that
        // screen.
        EXPECT_EQ(error->id, unaflow::AnyHashable(EditTitlesFlow::id()));
        EXPECT_EQ(form().modifiedSubtitlesURL, fs::path("/cache/earlier.srt"));
        EXPECT_EQ(printed().back().rfind("[DEBUG-TS-NOOP] modifySubtitles THREW after ", 0), 0U);
    }
}

TEST_F(TitlesSettingsMiddlewareTest, TimingLineKeepsTheFullStopUnderADecimalCommaLocale) {
    // Copied into a string because the buffer behind setlocale's result may be overwritten by the
    // next call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Locale names differ between systems, so the first installed one is used. A failed setlocale
    // returns null and changes nothing; if none is installed, the test runs under the current
    // locale.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) break;
    }
    start(makeState(fixtureCues(), std::nullopt, "talk.mov"));
    request(3, 2);
    executor_->release(0);
    ASSERT_TRUE(waitFor<Actions::UpdateSRTFile>(1));
    std::setlocale(LC_NUMERIC, previous.c_str());
    // Requires a full stop and exactly two decimals, as in 0.01s. A time formatted with the
    // locale's comma, 0,01s, would not match.
    EXPECT_TRUE(std::regex_search(printed().back(), std::regex("^\\[DEBUG-TS-NOOP\\] modifySubtitles succeeded in "
                                                               "[0-9]+\\.[0-9]{2}s → ")))
        << printed().back();
}

TEST_F(TitlesSettingsMiddlewareTest, OnlyTheNewestRequestIsApplied) {
    start(makeState(fixtureCues(), std::nullopt, "talk.mov"));
    request(1, 1);  // the older: one word a cue
    request(4, 1);  // the newer: a whole line a cue
    executor_->release(1);
    ASSERT_TRUE(waitFor<Actions::UpdateSRTFile>(1));
    executor_->release(0);  // the older ends last
    settle();               // the drop happens on the middleware's queue before the marker is taken
    const auto newer = form().modifiedSubtitlesURL;
    ASSERT_TRUE(newer);
    EXPECT_EQ(*newer, caches_ / "talk.mov_UUID1.srt");  // the service ran the newer one first
    // Four cues identify the newer request, whose limit of four words leaves the cues whole. The
    // older one, at one word a cue, would have given 4 + 4 + 4 + 2 = 14.
    EXPECT_EQ(form().modifiedSubtitles->cues.size(), 4U);
    EXPECT_EQ(RecordingAppMiddleware::count<Actions::UpdateSRTFile>(recorder_->actions()), 1U);
    EXPECT_FALSE(fs::exists(caches_ / "talk.mov_UUID2.srt"));  // the dropped result leaves no file
}

TEST_F(TitlesSettingsMiddlewareTest, AResetOrARestoredSessionSupersedesRunningReflows) {
    const std::vector<std::pair<const char*, unaflow::AnyAction>> resets{
        {"ResetCaptions", Actions::ResetCaptions{}},
        {"GoToStartCaptions", Actions::GoToStartCaptions{}},
        {"ResetForm", unaflow::Actions::ResetForm<EditTitlesForm>{}},
        {"RestoreSession", Actions::RestoreSession{}},
    };
    for (const auto& [name, reset] : resets) {
        SCOPED_TRACE(name);
        // Every case gets a new executor, so the request count restarts with it, and old lines are
        // cleared because the dropped results are counted below.
        requests_ = 0;
        printed_.clear();
        executor_ = std::make_shared<HeldExecutor>();
        start(makeState(fixtureCues(), std::nullopt, "talk.mov"));
        request(2, 1);
        store_->dispatch(reset);
        settle();  // the middleware has seen the reset
        // Copied after the reset has been reduced, so the later comparison detects any change made
        // by the late result.
        const auto before = store_->state()->editTitlesForm;
        executor_->release(0);
        settle();  // the late result has been judged
        EXPECT_EQ(RecordingAppMiddleware::count<Actions::UpdateSRTFile>(recorder_->actions()), 0U);
        EXPECT_EQ(store_->state()->editTitlesForm, before);
        EXPECT_FALSE(fs::exists(caches_ / "talk.mov_UUID1.srt"));
        const auto lines = printed();
        // Exactly one drop is expected: the marker blocks from settle() are never released and so
        // produce no result of their own.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.rfind("[DEBUG-TS-NOOP] modifySubtitles result dropped", 0) == 0;
                                }),
                  1);
        store_.reset();
    }
}

// The window the middleware alone cannot close: the reset is already reduced by the store, but the
// middleware's queue still holds the finished re-flow ahead of the reset's hand-off, so the result is
// dispatched after the reset. The form must ignore it. A manual pool fixes that order.
TEST_F(TitlesSettingsMiddlewareTest, AResultQueuedBeforeTheMiddlewareSawAResetDoesNotOverwriteIt) {
    struct Row {
        const char* name;
        unaflow::AnyAction reset;
        std::int64_t words;  // 0 makes the re-flow fail with an alert
    };
    const std::vector<Row> rows{
        {"ResetCaptions", Actions::ResetCaptions{}, 2},
        {"GoToStartCaptions", Actions::GoToStartCaptions{}, 2},
        {"ResetForm", unaflow::Actions::ResetForm<EditTitlesForm>{}, 2},
        {"RestoreSession", Actions::RestoreSession{}, 2},
        {"ResetCaptions, then a failure", Actions::ResetCaptions{}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Kept under its concrete type because the test has to call drain(), which decides when
        // the middleware's queue advances.
        const auto pool = std::make_shared<unaflow::ManualExecutor>();
        pool_ = pool;
        executor_ = std::make_shared<HeldExecutor>();
        start(makeState(fixtureCues(), std::nullopt, "talk.mov"));
        // Dispatched directly because request() waits for a held block, and none is posted until
        // the pool is drained on the next line.
        store_->dispatch(Actions::ModifySRTFile{"talk.mov", fixtureCues(), 1, row.words});
        pool->drain();
        ASSERT_TRUE(executor_->waitForHeld(1));

        executor_->release(0);  // the outcome now waits on the middleware's queue
        store_->dispatch(row.reset);
        // Read before the second drain: the store has already reduced the reset, while the
        // middleware has not yet been handed it.
        const auto afterReset = store_->state()->editTitlesForm;
        pool->drain();  // the outcome is judged before the reset's hand-off

        const auto& actions = recorder_->actions();
        // Both kinds are added up because the row with 0 words ends in an error and the others in
        // a result.
        const auto outcomes = RecordingAppMiddleware::count<Actions::UpdateSRTFile>(actions) +
                              RecordingAppMiddleware::count<unaflow::Actions::Error>(actions);
        EXPECT_EQ(outcomes, 1U) << "the outcome must have reached the store for this to test the form";
        EXPECT_EQ(store_->state()->editTitlesForm, afterReset);
        EXPECT_FALSE(store_->state()->editTitlesForm.modifiedSubtitlesURL);
        // Matters for the failing row, where an error from before the reset must not open an alert
        // on the fresh form.
        EXPECT_FALSE(store_->state()->editTitlesForm.alert.status.isPresented());
        store_.reset();
    }
}

TEST(EditTitlesFormStartOverTest, OutcomesFromBeforeTheLatestStartOverAreIgnored) {
    const auto cues = fixtureCues();
    // Stamps for errors, which carry the start-over count in their metadata, while results carry
    // it as a member. The form under test has started over once, so 0 marks an outcome as outdated
    // and 1 as current.
    const unaflow::Actions::Error::Meta stampZero{{EditTitlesForm::startOverCountMetaKey, std::uint64_t{0}}};
    const unaflow::Actions::Error::Meta stampOne{{EditTitlesForm::startOverCountMetaKey, std::uint64_t{1}}};
    struct Row {
        const char* name;
        unaflow::AnyAction outcome;
        bool applies;
    };
    const std::vector<Row> rows{
        {"result from before the reset", Actions::UpdateSRTFile{cues, "/c/a.srt", 0}, false},
        {"result from after the reset", Actions::UpdateSRTFile{cues, "/c/a.srt", 1}, true},
        {"result without a count (not a re-flow)", Actions::UpdateSRTFile{cues, "/c/a.srt", std::nullopt}, true},
        {"error from before the reset",
         unaflow::Actions::Error("failed", unaflow::AnyHashable(EditTitlesFlow::id()), std::nullopt, stampZero), false},
        {"error from after the reset",
         unaflow::Actions::Error("failed", unaflow::AnyHashable(EditTitlesFlow::id()), std::nullopt, stampOne), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditTitlesForm form = makeState(cues, std::nullopt, "talk.mov").editTitlesForm;
        EXPECT_EQ(form.startOverCount.wrappedValue, 0U);
        form.reduce(unaflow::AnyAction(Actions::ResetCaptions{}));
        EXPECT_EQ(form.startOverCount.wrappedValue, 1U);
        // Whether an outcome applied is judged by comparing the whole form before and after, so an
        // ignored outcome must leave every compared field alone.
        const auto before = form;
        form.reduce(row.outcome);
        EXPECT_EQ(!(form == before), row.applies);
    }
    EditTitlesForm form = makeState(cues, std::nullopt, "talk.mov").editTitlesForm;
    // Each of the four ways to start over must raise the count by one, from 0 to 4. One that did
    // not would let an outcome from before it pass as current.
    for (const unaflow::AnyAction& startOver :
         {unaflow::AnyAction(Actions::ResetCaptions{}), unaflow::AnyAction(Actions::GoToStartCaptions{}),
          unaflow::AnyAction(unaflow::Actions::ResetForm<EditTitlesForm>{}), unaflow::AnyAction(Actions::RestoreSession{})}) {
        form.reduce(startOver);
    }
    EXPECT_EQ(form.startOverCount.wrappedValue, 4U);
}

}  // namespace
}  // namespace tessaloom
