#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "WhisperBridge/WhisperApi.h"

namespace whisper {

// A scripted recogniser for tests and benchmarks. full() plays a script on a thread of its own (so the
// callbacks never come from the caller's thread, as with a real engine's workers joining back) and
// waits for it: for each pass it asks the encoder-begin callback (false ends the run, answering 0
// as the library does), adds the pass's segments and reports them through the new-segment
// callback, then reports the pass's progress. It answers the script's result code.
//
// A run can be held at a chosen point with a Gate, so tests can act while it is in a known state.
// Everything it was asked is recorded. Safe to use from several threads and contexts at once.
class FakeWhisperApi final : public WhisperApi {
public:
    struct ScriptToken {
        std::optional<std::string> text;  // none: the library gave no text
        WhisperTokenData data;
    };
    struct ScriptSegment {
        std::int64_t t0 = 0;  // units of 10 ms
        std::int64_t t1 = 0;
        std::optional<std::string> text;  // none: the library gave no text
        std::vector<ScriptToken> tokens;
    };
    struct Pass {
        std::vector<ScriptSegment> segments;
        std::optional<int> progress;  // a whole percentage reported after the segments
    };
    struct Script {
        std::vector<Pass> passes;
        int result = 0;
        // The pass whose computation only ends when the abort callback says so (as a large model's
        // encoding goes on for tens of seconds): the run then answers the library's failure code, -6.
        // Without an abort within a minute it answers -7, so a test that never aborts cannot hang.
        std::optional<std::size_t> computesUntilAbortedAt;
    };
    // Makes the script of one run from its samples.
    using ScriptMaker = std::function<Script(const float* samples, int nSamples)>;

    // A point where a run waits until the test lets it go.
    class Gate {
    public:
        // Blocks until a run has reached the point.
        void waitUntilReached();
        bool isReached() const;
        // Lets the run go on (also before it arrives: it then passes through).
        void release();

    private:
        friend class FakeWhisperApi;
        void arriveAndWait();
        mutable std::mutex mutex_;
        std::condition_variable changed_;
        bool reached_ = false;
        bool released_ = false;
    };

    FakeWhisperApi();
    ~FakeWhisperApi() override;

    void setScript(Script script);
    void setScriptMaker(ScriptMaker maker);
    // Model loads answer null from now on (or succeed again).
    void setLoadFails(bool fails);

    // The next run waits before asking the encoder-begin callback for pass `pass`.
    std::shared_ptr<Gate> blockBeforePass(int pass);
    // The next run waits at the bridge's first read after full() has returned.
    std::shared_ptr<Gate> blockAfterFull();

    int initCalls() const;
    int freeCalls() const;
    int fullCalls() const;
    // Passes that computed until the abort callback ended them.
    int abortedPasses() const;
    int liveContexts() const;
    std::vector<int> sampleCounts() const;
    // The record of the latest run as it came in, without its texts (they belonged to the run; see
    // languagesSeen for the language).
    std::optional<WhisperFullParams> lastParams() const;
    // The language text each run read from its record when it started and again when it ended.
    std::vector<std::string> languagesSeen() const;

    WhisperContext* initFromFile(const char* pathModel) override;
    WhisperContext* initFromBuffer(void* buffer, std::size_t bufferSize) override;
    void free(WhisperContext* ctx) override;
    WhisperFullParams fullDefaultParams(WhisperSamplingStrategy strategy) override;
    int full(WhisperContext* ctx, WhisperFullParams params, const float* samples, int nSamples) override;
    int fullNSegments(WhisperContext* ctx) override;
    std::int64_t fullGetSegmentT0(WhisperContext* ctx, int iSegment) override;
    std::int64_t fullGetSegmentT1(WhisperContext* ctx, int iSegment) override;
    const char* fullGetSegmentText(WhisperContext* ctx, int iSegment) override;
    int fullNTokens(WhisperContext* ctx, int iSegment) override;
    const char* fullGetTokenText(WhisperContext* ctx, int iSegment, int iToken) override;
    WhisperTokenData fullGetTokenData(WhisperContext* ctx, int iSegment, int iToken) override;

    struct Context;

private:
    WhisperContext* makeContext();
    Context& context(WhisperContext* ctx) const;
    int play(Context& context, const WhisperFullParams& params, const Script& script,
             const std::shared_ptr<Gate>& gate, int gatePass);

    mutable std::mutex mutex_;
    ScriptMaker maker_;
    bool loadFails_ = false;
    std::shared_ptr<Gate> passGate_;
    int passGateIndex_ = 0;
    std::shared_ptr<Gate> afterFullGate_;
    int initCalls_ = 0;
    int freeCalls_ = 0;
    int fullCalls_ = 0;
    int abortedPasses_ = 0;
    int liveContexts_ = 0;
    std::vector<int> sampleCounts_;
    std::optional<WhisperFullParams> lastParams_;
    std::vector<std::string> languagesSeen_;
};

}  // namespace whisper
