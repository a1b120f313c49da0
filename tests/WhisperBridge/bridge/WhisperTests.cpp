/*
 * Drives the asynchronous transcription object against a scripted fake recogniser. A run works on
 * a pool thread and posts delegate calls and its completion to a main executor, which the test
 * thread drains inside runMainUntil; those callbacks therefore run on the test thread and can
 * write plain locals. Gates hold a run at a chosen point, so that a cancel, a second start or a
 * parameter change arrives at a known moment. Starts that are refused are answered at once,
 * without the executor. Since callbacks capture locals by reference, a test has to wait for its
 * runs before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BridgeTestSupport.h"
#include "tests/support/LocalizedErrorAssertions.h"

using namespace whisper;
using namespace whisper::testing;

namespace {

using Reason = WhisperError::WhisperCancellationError;

// One second of audio is 16000 samples, so a count of 2 gives 32000 values.
std::vector<float> seconds(int count) { return std::vector<float>(static_cast<std::size_t>(count) * 16000, 0.1f); }

// Each pass lists the segments it adds and then the progress in percent. A full run therefore
// yields two segments and reports 50 and 100.
Script twoPassScript() {
    Script script;
    script.passes.push_back({{scriptSegment(0, 150, " One")}, 50});
    script.passes.push_back({{scriptSegment(150, 300, " Two")}, 100});
    return script;
}

// Inherits the fixture's pool, fake and executor, so each test gets fresh ones and no script or
// call count carries over.
class WhisperBridge : public ::testing::Test, protected BridgeFixture {
protected:
    // One second of samples through a fresh instance that follows `script`: the delegate's lines
    // and the completion's result.
    std::pair<std::vector<std::string>, TranscriptionResult> runScript(const Script& script) {
        api->setScript(script);
        auto whisper = makeWhisper();
        auto log = std::make_shared<std::vector<std::string>>();
        // The delegate is handed over as a temporary, so the instance has to keep it alive. The
        // test keeps only the shared log.
        whisper->setDelegate(std::make_shared<RecordingDelegate>(log));
        std::optional<TranscriptionResult> result;
        whisper->transcribe(seconds(1), [&](TranscriptionResult r) { result = std::move(r); });
        // The completion comes after the delegate's last line, so waiting for it is enough for the
        // log to be whole.
        runMainUntil([&] { return result.has_value(); });
        return {*log, std::move(*result)};
    }
};

TEST_F(WhisperBridge, SecondStartFailsAtOnceOnTheCallersThreadAndTheFirstCompletes) {
    api->setScript(twoPassScript());
    // Holds the first run before its first pass, so it is certainly under way when the second
    // start comes.
    auto gate = api->blockBeforePass(0);
    auto whisper = makeWhisper();
    std::optional<TranscriptionResult> first;
    whisper->transcribe(seconds(1), [&](TranscriptionResult result) { first = std::move(result); });
    gate->waitUntilReached();

    std::optional<TranscriptionResult> second;
    std::thread::id secondThread;
    whisper->transcribe(seconds(1), [&](TranscriptionResult result) {
        second = std::move(result);
        secondThread = std::this_thread::get_id();
    });
    // Nothing has drained the executor since the second call, so a value here can only have been
    // set inside transcribe itself.
    ASSERT_TRUE(second.has_value()) << "the busy answer must come before transcribe returns";
    EXPECT_EQ(std::get<WhisperError>(*second), WhisperError::instanceBusy());
    EXPECT_EQ(secondThread, std::this_thread::get_id());
    EXPECT_TRUE(whisper->inProgress());

    gate->release();
    runMainUntil([&] { return first.has_value(); });
    ASSERT_TRUE(std::holds_alternative<std::vector<Segment>>(*first));
    EXPECT_EQ(std::get<std::vector<Segment>>(*first).size(), 2u);
    EXPECT_FALSE(whisper->inProgress());
    // The refused start must not have reached the recogniser.
    EXPECT_EQ(api->fullCalls(), 1);
}

TEST_F(WhisperBridge, NoSamplesGiveInvalidFramesWithoutCallingTheRecogniser) {
    auto whisper = makeWhisper();
    std::optional<TranscriptionResult> result;
    whisper->transcribe({}, [&](TranscriptionResult r) { result = std::move(r); });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::get<WhisperError>(*result), WhisperError::invalidFrames());
    EXPECT_EQ(api->fullCalls(), 0);
    EXPECT_FALSE(whisper->inProgress());
    // The answer was given directly, and nothing may be left in the queue that could deliver a
    // second one.
    EXPECT_EQ(main->pendingCount(), 0u);
}

TEST_F(WhisperBridge, CancelWhileIdleFailsWithNotInProgress) {
    auto whisper = makeWhisper();
    bool handlerRan = false;
    // EXPECT_THROW looks only at the type. The inner catch compares the value and throws the error
    // on, so that both are checked.
    EXPECT_THROW(
        {
            try {
                whisper->cancel([&] { handlerRan = true; });
            } catch (const WhisperError& error) {
                EXPECT_EQ(error, WhisperError::cancellationError(Reason::notInProgress));
                throw;
            }
        },
        WhisperError);
    EXPECT_FALSE(handlerRan);
}

TEST_F(WhisperBridge, CancelledRunDeliversHandlerThenDelegateErrorThenCompletionAndOnlyTheFirstCancelCounts) {
    api->setScript(twoPassScript());
    // The first pass has run by then and its segment and progress are already posted, while the
    // second has not begun. That is why the expected log starts with those two lines although the
    // executor is drained only after the cancel.
    auto gate = api->blockBeforePass(1);
    auto whisper = makeWhisper();
    auto log = std::make_shared<std::vector<std::string>>();
    whisper->setDelegate(std::make_shared<RecordingDelegate>(log));
    bool done = false;
    whisper->transcribe(seconds(2), [&](TranscriptionResult result) {
        log->push_back(std::holds_alternative<WhisperError>(result) && std::get<WhisperError>(result) == WhisperError::cancelled()
                           ? "completion cancelled"
                           : "completion other");
        done = true;
    });
    gate->waitUntilReached();

    whisper->cancel([&] { log->push_back("first handler"); });
    // The first cancel is still pending because the run is held, so this one is refused and its
    // handler must not show up in the log.
    try {
        whisper->cancel([&] { log->push_back("second handler"); });
        ADD_FAILURE() << "a second cancel must fail";
    } catch (const WhisperError& error) {
        EXPECT_EQ(error, WhisperError::cancellationError(Reason::pendingCancellation));
    }
    gate->release();
    runMainUntil([&] { return done; });

    // The order is the contract here: whatever was posted before the cancel, then the cancel
    // handler, the delegate's error and last the completion. to_string writes six decimals, so 50
    // percent reads 0.500000.
    const std::vector<std::string> expected{"new 1 at 0", "progress 0.500000", "first handler",
                                            "error " + WhisperError::cancelled().localizedDescription(),
                                            "completion cancelled"};
    EXPECT_EQ(*log, expected);
    EXPECT_FALSE(whisper->inProgress());
}

TEST_F(WhisperBridge, CancelAfterTheRecogniserReturnedButBeforeTheRunEndedStillCancels) {
    api->setScript(twoPassScript());
    // Here the recogniser has already produced both segments. The cancel is still accepted, and
    // the finished segments give way to the cancelled error.
    auto gate = api->blockAfterFull();
    auto whisper = makeWhisper();
    std::optional<TranscriptionResult> result;
    whisper->transcribe(seconds(2), [&](TranscriptionResult r) { result = std::move(r); });
    gate->waitUntilReached();
    bool handlerRan = false;
    whisper->cancel([&] { handlerRan = true; });
    gate->release();
    runMainUntil([&] { return result.has_value(); });
    EXPECT_TRUE(handlerRan);
    EXPECT_EQ(std::get<WhisperError>(*result), WhisperError::cancelled());
}

TEST_F(WhisperBridge, AwaitingFormsThrowCancelledAndReturnOnceStopped) {
    api->setScript(twoPassScript());
    auto gate = api->blockBeforePass(0);
    auto whisper = makeWhisper();
    // Without a callback, transcribe and cancel return futures, and the error arrives as an
    // exception from get().
    auto segments = whisper->transcribe(seconds(1));
    gate->waitUntilReached();
    auto stopped = whisper->cancel();
    gate->release();
    // Polling with a zero wait leaves this thread free to drain the main executor. Blocking in
    // get() here would stop the very thread that has to run the posted blocks.
    runMainUntil([&] { return stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    EXPECT_NO_THROW(stopped.get());
    EXPECT_LOCALIZED_ERROR(segments.get(), WhisperError, WhisperError::cancelled().localizedDescription());
}

// A cancel during a computation that would go on for long (a large model's encoding) ends it there,
// through the abort callback, not at the next pass: the run ends as cancelled, not as failed.
TEST_F(WhisperBridge, ACancelStopsTheComputationUnderWay) {
    Script script;
    script.passes.push_back({{scriptSegment(0, 150, " One")}, 50});
    script.passes.push_back({{scriptSegment(150, 300, " Never")}, 100});
    // The number is a pass index counted from 0, like the gate's: the second pass keeps computing
    // until the abort callback ends it, so its segment is never delivered.
    script.computesUntilAbortedAt = 1;
    api->setScript(script);
    auto gate = api->blockBeforePass(1);
    auto whisper = makeWhisper();
    std::optional<TranscriptionResult> result;
    whisper->transcribe(seconds(1), [&](TranscriptionResult r) { result = std::move(r); });
    gate->waitUntilReached();
    // The gate opens before the cancel, the other way round from the other gated cancel tests, so
    // the pass can be computing when the cancel arrives and not merely waiting at the gate.
    gate->release();
    bool handlerRan = false;
    whisper->cancel([&] { handlerRan = true; });
    runMainUntil([&] { return result.has_value(); });
    EXPECT_EQ(api->abortedPasses(), 1) << "the computation was ended by the abort callback";
    EXPECT_TRUE(handlerRan);
    EXPECT_EQ(std::get<WhisperError>(*result), WhisperError::cancelled());
    EXPECT_FALSE(whisper->inProgress());

    // The next run is not taken for a cancelled one.
    api->setScript(twoPassScript());
    std::optional<TranscriptionResult> next;
    whisper->transcribe(seconds(1), [&](TranscriptionResult r) { next = std::move(r); });
    runMainUntil([&] { return next.has_value(); });
    ASSERT_TRUE(std::holds_alternative<std::vector<Segment>>(*next));
    EXPECT_EQ(std::get<std::vector<Segment>>(*next).size(), 2u);
}

TEST_F(WhisperBridge, MapsTimesTextsTokensProgressAndTheNewSegmentIndex) {
    Script script;
    // The second token has no text and so has the second segment. Both must be left out of the
    // result, which gives two tokens for the first segment and two segments for the whole run.
    script.passes.push_back({{scriptSegment(150, 320, " Hello",
                                            {scriptToken("[_BEG_]", 150, 150), scriptToken(std::nullopt, 150, 200),
                                             scriptToken(" Hello", 150, 320, 0.875f)}),
                              scriptSegment(320, 400, std::nullopt)},
                             37});
    // A vocabulary piece that cuts a character in two: the text must come out as valid UTF-8.
    script.passes.push_back({{scriptSegment(400, 520, " caf\xC3")}, 100});
    api->setScript(script);

    struct Case {
        bool tokenTimestamps;
        std::size_t firstSegmentTokens;
    };
    // The recogniser's script carries the tokens in both rows. With token timestamps off the
    // result must still have none.
    for (const Case& row : {Case{true, 2}, Case{false, 0}}) {
        SCOPED_TRACE(row.tokenTimestamps ? "token timestamps on" : "token timestamps off");
        auto params = greedyParams();
        params->setTokenTimestamps(row.tokenTimestamps);
        auto whisper = makeWhisper(params);
        auto log = std::make_shared<std::vector<std::string>>();
        whisper->setDelegate(std::make_shared<RecordingDelegate>(log));
        std::optional<TranscriptionResult> result;
        whisper->transcribe(seconds(1), [&](TranscriptionResult r) { result = std::move(r); });
        runMainUntil([&] { return result.has_value(); });

        // The first pass adds two segments, but the one without text is dropped, hence "new 1".
        // The next index is 2 and not 1, because it counts the recogniser's own segments, the
        // dropped one included.
        const std::vector<std::string> expected{"new 1 at 0", "progress 0.370000", "new 1 at 2", "progress 1.000000",
                                                "complete 2"};
        EXPECT_EQ(*log, expected);
        const auto& segments = std::get<std::vector<Segment>>(*result);
        ASSERT_EQ(segments.size(), 2u);
        // Recogniser times are in units of 10 ms and results in milliseconds, so 150 becomes 1500
        // and 320 becomes 3200.
        EXPECT_EQ(segments[0].startTime, 1500);
        EXPECT_EQ(segments[0].endTime, 3200);
        EXPECT_EQ(segments[0].text, " Hello");
        ASSERT_EQ(segments[0].tokens.size(), row.firstSegmentTokens);
        if (row.tokenTimestamps) {
            EXPECT_EQ(segments[0].tokens[0].text, "[_BEG_]");
            // This is the third scripted token, moved up by the dropped one. The last four numbers
            // are the fixed values set by scriptToken, and they pass through unchanged, so exact
            // comparison works.
            EXPECT_EQ(segments[0].tokens[1], (Token{" Hello", 1500, 3200, 0.875f, -0.7f, 0.25f, 0.75f, 1.5f}));
        }
        EXPECT_EQ(segments[1].startTime, 4000);
        EXPECT_EQ(segments[1].endTime, 5200);
        // The lone lead byte 0xC3 is replaced by EF BF BD, the UTF-8 form of U+FFFD.
        EXPECT_EQ(segments[1].text, " caf\xEF\xBF\xBD");
        EXPECT_TRUE(segments[1].tokens.empty());
    }
}

TEST_F(WhisperBridge, ProgressOutsideZeroToOneIsClampedBeforeTheDelegate) {
    Script script;
    // -20 percent would be -0.2 and becomes 0, 64 stays 0.64, and 150 would be 1.5 and becomes 1.
    // Passes without segments give no "new" line, and the run still completes, with an empty list.
    script.passes.push_back({{}, -20});
    script.passes.push_back({{}, 64});
    script.passes.push_back({{}, 150});
    const auto [log, result] = runScript(script);
    EXPECT_EQ(log, (std::vector<std::string>{"progress 0.000000", "progress 0.640000", "progress 1.000000", "complete 0"}));
}

TEST_F(WhisperBridge, TheRunUsesTheParametersAsTheyWereAtItsStartAndKeepsTheirLanguageText) {
    Script script = twoPassScript();
    // One token in the first segment makes the timestamp setting visible in the result: it
    // survives only if the setting was still on for this run.
    script.passes[0].segments[0].tokens = {scriptToken(" One", 0, 150)};
    api->setScript(script);
    auto gate = api->blockBeforePass(0);
    auto params = greedyParams();
    params->setTokenTimestamps(true);
    auto whisper = makeWhisper(params);
    std::optional<TranscriptionResult> result;
    whisper->transcribe(seconds(1), [&](TranscriptionResult r) { result = std::move(r); });
    gate->waitUntilReached();

    // Replace the language text several times and let the params go altogether while the run is
    // held: the run must still read its own "auto" (AddressSanitizer checks that text's lifetime).
    params->setLanguage(WhisperLanguage::german);
    params->setLanguage(WhisperLanguage::hebrew);
    params->setTokenTimestamps(false);
    // The instance lets go of the old parameters here and the reset drops the test's own
    // reference, so from now on the run has nothing but what it took at its start.
    whisper->setParams(greedyParams());
    params.reset();
    gate->release();
    runMainUntil([&] { return result.has_value(); });

    // The two-pass script leaves two entries, both with the starting language and not the last one
    // set.
    EXPECT_EQ(api->languagesSeen(), (std::vector<std::string>{"auto", "auto"}));
    const auto& segments = std::get<std::vector<Segment>>(*result);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].tokens.size(), 1u) << "token timestamps were on when the run started";
    const auto record = api->lastParams();
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->token_timestamps);
    EXPECT_NE(record->encoder_begin_callback, nullptr);
}

TEST_F(WhisperBridge, CallbacksGoOnTheRunsCopyNeverOnTheSharedRecord) {
    // Both instances share one parameter object, and the pool's two threads let their runs
    // overlap. Callbacks written into the shared record would let one run overwrite the other's
    // user data.
    auto params = greedyParams();
    api->setScript(twoPassScript());
    auto first = makeWhisper(params);
    auto second = makeWhisper(params);
    std::optional<TranscriptionResult> firstResult;
    std::optional<TranscriptionResult> secondResult;
    first->transcribe(seconds(1), [&](TranscriptionResult r) { firstResult = std::move(r); });
    second->transcribe(seconds(1), [&](TranscriptionResult r) { secondResult = std::move(r); });
    runMainUntil([&] { return firstResult && secondResult; });
    // Still null after both runs, although the record handed to the recogniser does carry
    // callbacks.
    EXPECT_EQ(params->whisperParams().encoder_begin_callback, nullptr);
    EXPECT_EQ(params->whisperParams().new_segment_callback_user_data, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::vector<Segment>>(*firstResult));
    EXPECT_TRUE(std::holds_alternative<std::vector<Segment>>(*secondResult));
}

TEST_F(WhisperBridge, AModelThatCannotBeLoadedIsAnErrorAtCreation) {
    api->setLoadFails(true);
    EXPECT_LOCALIZED_ERROR(makeWhisper(), WhisperError, "The speech model could not be loaded.");
    // Loading from memory has to fail in the same way as loading from a file: the factory throws,
    // so no instance without a model ever exists.
    EXPECT_LOCALIZED_ERROR(Whisper::fromData(api, std::vector<std::byte>(16, std::byte{1}), greedyParams(), main, &pool),
                           WhisperError, "The speech model could not be loaded.");
    EXPECT_EQ(api->liveContexts(), 0);
}

TEST_F(WhisperBridge, ANonZeroResultReachesTheDelegateAndTheCompletionAsAnError) {
    Script script = twoPassScript();
    script.result = -3;
    const auto [log, result] = runScript(script);
    EXPECT_EQ(std::get<WhisperError>(result), WhisperError::transcriptionFailed(-3));
    ASSERT_FALSE(log.empty());
    // Only the last line is compared, since the passes before the failure may have logged segments
    // and progress. The code -3 must appear in the text as well as in the error value.
    EXPECT_EQ(log.back(), "error The transcription failed (speech recogniser error -3).");
}

TEST_F(WhisperBridge, ANewRunCanStartFromInsideTheCompletionAndTheContextIsFreedAtTheEnd) {
    api->setScript(twoPassScript());
    auto whisper = makeWhisper();
    std::optional<TranscriptionResult> second;
    bool firstDone = false;
    // The completion holds the instance weakly, because a strong reference would let the callback
    // itself keep it alive. The lock succeeds as long as the run still holds the instance while it
    // calls the completion. The run must also count as ended by then, or the nested start would be
    // answered as busy.
    whisper->transcribe(seconds(1), [&, weak = std::weak_ptr<Whisper>(whisper)](TranscriptionResult) {
        firstDone = true;
        weak.lock()->transcribe(seconds(1), [&](TranscriptionResult r) { second = std::move(r); });
    });
    whisper.reset();  // the running transcription keeps the instance alive
    runMainUntil([&] { return second.has_value(); });
    EXPECT_TRUE(firstDone);
    EXPECT_EQ(std::get<std::vector<Segment>>(*second).size(), 2u);
    // Runs whatever is still queued, so that a block holding the instance lets go of it before the
    // frees are counted.
    main->drain();
    EXPECT_EQ(api->freeCalls(), 1);
    EXPECT_EQ(api->liveContexts(), 0);
}

// Runs and cancels from several threads against one instance: every start gets exactly one answer,
// every accepted cancel ends exactly one run as cancelled and runs its handler once. Run under
// ThreadSanitizer too (the tsan preset).
TEST_F(WhisperBridge, RunsAndCancelsFromOtherThreadsStayConsistent) {
    Script script;
    for (int pass = 0; pass < 4; ++pass) script.passes.push_back({{scriptSegment(pass * 100, pass * 100 + 90, " word")}, pass * 25});
    api->setScript(script);
    auto whisper = makeWhisper();
    whisper->setDelegate(std::make_shared<WhisperDelegate>());

    constexpr int threads = 3;
    constexpr int iterations = 150;
    // The counters are atomic because a busy answer arrives on the worker that called transcribe,
    // while the other answers come on the thread draining the executor.
    std::atomic<int> answers{0};
    std::atomic<int> succeeded{0};
    std::atomic<int> cancelledRuns{0};
    std::atomic<int> busy{0};
    std::atomic<int> cancelsAccepted{0};
    std::atomic<int> handlersRun{0};
    std::atomic<int> workersDone{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < iterations; ++i) {
                whisper->transcribe(std::vector<float>(160, 0.0f), [&](TranscriptionResult result) {
                    if (std::holds_alternative<std::vector<Segment>>(result)) {
                        ++succeeded;
                    } else if (std::get<WhisperError>(result) == WhisperError::cancelled()) {
                        ++cancelledRuns;
                    } else if (std::get<WhisperError>(result) == WhisperError::instanceBusy()) {
                        ++busy;
                    }
                    ++answers;
                });
                // Adding the thread number staggers the cancels: threads 0 and 2 cancel on even
                // rounds and thread 1 on odd ones, 75 attempts each. A cancel may well hit a run
                // that another thread started.
                if ((i + t) % 2 == 0) {
                    try {
                        whisper->cancel([&] { ++handlersRun; });
                        // Reached only if cancel did not throw. A refusal is a normal outcome
                        // here, because the run may have ended or may already have a cancel
                        // pending.
                        ++cancelsAccepted;
                    } catch (const WhisperError&) {
                    }
                }
            }
            ++workersDone;
        });
    }
    // Waits for the workers as well as for the 3 x 150 = 450 answers. The last answer can arrive
    // while a worker has yet to count its accepted cancel, and the comparisons below would then be
    // off by one.
    runMainUntil([&] { return workersDone == threads && answers == threads * iterations; });
    for (auto& worker : workers) worker.join();
    runMainUntil([&] { return !whisper->inProgress(); });
    main->drain();

    EXPECT_EQ(answers, threads * iterations);
    EXPECT_EQ(succeeded + cancelledRuns + busy, threads * iterations);
    EXPECT_EQ(cancelledRuns.load(), cancelsAccepted.load());
    EXPECT_EQ(handlersRun.load(), cancelsAccepted.load());
    // Busy starts never get as far as the recogniser, whereas a cancelled run counts as one call
    // even if its cancel came very early.
    EXPECT_EQ(api->fullCalls(), succeeded + cancelledRuns);
}

}  // namespace
