#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "WhisperBridge/FakeWhisperApi.h"
#include "WhisperBridge/Whisper.h"
#include "WhisperBridge/WhisperDelegate.h"

namespace whisper::testing {

using Script = FakeWhisperApi::Script;
using ScriptSegment = FakeWhisperApi::ScriptSegment;
using ScriptToken = FakeWhisperApi::ScriptToken;

inline ScriptSegment scriptSegment(std::int64_t t0, std::int64_t t1, std::optional<std::string> text,
                                   std::vector<ScriptToken> tokens = {}) {
    return ScriptSegment{t0, t1, std::move(text), std::move(tokens)};
}

inline ScriptToken scriptToken(std::optional<std::string> text, std::int64_t t0, std::int64_t t1, float p = 0.5f) {
    WhisperTokenData data;
    data.t0 = t0;
    data.t1 = t1;
    data.p = p;
    data.plog = -0.7f;
    data.pt = 0.25f;
    data.ptsum = 0.75f;
    data.vlen = 1.5f;
    return ScriptToken{std::move(text), data};
}

// Writes each delegate call as one line, in the order they arrive on the main executor.
class RecordingDelegate : public WhisperDelegate {
public:
    using WhisperDelegate::whisper;
    explicit RecordingDelegate(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}

    void whisper(Whisper&, double progress) override { log_->push_back("progress " + std::to_string(progress)); }
    void whisper(Whisper&, const std::vector<Segment>& segments, int index) override {
        log_->push_back("new " + std::to_string(segments.size()) + " at " + std::to_string(index));
    }
    void whisper(Whisper&, const std::vector<Segment>& segments) override {
        log_->push_back("complete " + std::to_string(segments.size()));
    }
    void whisper(Whisper&, const WhisperError& error) override { log_->push_back("error " + error.localizedDescription()); }

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

// A bridge over the fake with a main executor the test drains itself. The pool is declared first so
// that it outlives every instance.
struct BridgeFixture {
    unaflow::TaskPool pool{2, "whisper.tests"};
    std::shared_ptr<FakeWhisperApi> api = std::make_shared<FakeWhisperApi>();
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();

    std::shared_ptr<WhisperParams> greedyParams() { return std::make_shared<WhisperParams>(*api, WhisperSamplingStrategy::greedy); }

    std::shared_ptr<Whisper> makeWhisper(std::shared_ptr<WhisperParams> params = nullptr) {
        return Whisper::fromFile(api, "ggml-base.bin", params ? params : greedyParams(), main, &pool);
    }

    // Runs the main executor's blocks until `done` holds; the run's thread posts them meanwhile.
    template <class Predicate>
    void runMainUntil(Predicate done) {
        while (!done()) {
            if (main->drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

}  // namespace whisper::testing
