/*
 * Plays scripted transcription runs in place of a real recogniser. A context handle is a Context
 * behind a cast pointer. full() gets a script from the maker, claims the armed gates and has
 * play() run the passes on a short-lived thread, which it joins. play() appends segments to the
 * Context, where the reading methods find them, both from callbacks and after the run. One mutex
 * guards the counters, records and segments; it is let go before callbacks and gate waits, since
 * those may lead back into this object.
 */
#include "WhisperBridge/FakeWhisperApi.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

namespace whisper {

struct FakeWhisperApi::Context {
    std::vector<ScriptSegment> segments;  // guarded by the fake's mutex
    // True from the start of full() until its worker is joined; fullNSegments() uses it to tell a
    // callback's read from a read after the run.
    bool inFull = false;
    // Claimed when full() starts, so a gate armed while a run is going belongs to the next run.
    std::shared_ptr<Gate> afterFullGate;
};

void FakeWhisperApi::Gate::waitUntilReached() {
    std::unique_lock lock(mutex_);
    // An arrival before this call is not missed: reached_ is never set back, so the wait then
    // returns at once.
    changed_.wait(lock, [&] { return reached_; });
}

bool FakeWhisperApi::Gate::isReached() const {
    std::lock_guard lock(mutex_);
    return reached_;
}

void FakeWhisperApi::Gate::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

void FakeWhisperApi::Gate::arriveAndWait() {
    std::unique_lock lock(mutex_);
    reached_ = true;
    // Waiters for reached_ and for released_ share one condition variable, so all must be woken; a
    // single wake could go to one whose flag has not changed.
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_; });
}

FakeWhisperApi::FakeWhisperApi() {
    maker_ = [](const float*, int) { return Script{}; };
}

FakeWhisperApi::~FakeWhisperApi() = default;

void FakeWhisperApi::setScript(Script script) {
    // The lambda keeps the script and returns a copy, so the same script serves every run until
    // the maker is replaced.
    setScriptMaker([script = std::move(script)](const float*, int) { return script; });
}

// full() calls the maker with mutex_ held, so a maker that calls back into this object would
// deadlock.
void FakeWhisperApi::setScriptMaker(ScriptMaker maker) {
    std::lock_guard lock(mutex_);
    maker_ = std::move(maker);
}

void FakeWhisperApi::setLoadFails(bool fails) {
    std::lock_guard lock(mutex_);
    loadFails_ = fails;
}

// Passes count from 0. Arming again before the next full() replaces the gate, and a wait on the
// replaced one would never end.
std::shared_ptr<FakeWhisperApi::Gate> FakeWhisperApi::blockBeforePass(int pass) {
    std::lock_guard lock(mutex_);
    passGate_ = std::make_shared<Gate>();
    passGateIndex_ = pass;
    return passGate_;
}

std::shared_ptr<FakeWhisperApi::Gate> FakeWhisperApi::blockAfterFull() {
    std::lock_guard lock(mutex_);
    afterFullGate_ = std::make_shared<Gate>();
    return afterFullGate_;
}

int FakeWhisperApi::initCalls() const {
    std::lock_guard lock(mutex_);
    return initCalls_;
}

int FakeWhisperApi::freeCalls() const {
    std::lock_guard lock(mutex_);
    return freeCalls_;
}

int FakeWhisperApi::fullCalls() const {
    std::lock_guard lock(mutex_);
    return fullCalls_;
}

int FakeWhisperApi::abortedPasses() const {
    std::lock_guard lock(mutex_);
    return abortedPasses_;
}

int FakeWhisperApi::liveContexts() const {
    std::lock_guard lock(mutex_);
    return liveContexts_;
}

std::vector<int> FakeWhisperApi::sampleCounts() const {
    std::lock_guard lock(mutex_);
    return sampleCounts_;
}

std::optional<WhisperFullParams> FakeWhisperApi::lastParams() const {
    std::lock_guard lock(mutex_);
    return lastParams_;
}

std::vector<std::string> FakeWhisperApi::languagesSeen() const {
    std::lock_guard lock(mutex_);
    return languagesSeen_;
}

WhisperContext* FakeWhisperApi::makeContext() {
    std::lock_guard lock(mutex_);
    // Counted before the failure check: a load that fails on request raises initCalls_ but not
    // liveContexts_. A null path or an empty buffer is turned away earlier and is not counted at
    // all.
    ++initCalls_;
    if (loadFails_) return nullptr;
    ++liveContexts_;
    return reinterpret_cast<WhisperContext*>(new Context());
}

WhisperContext* FakeWhisperApi::initFromFile(const char* pathModel) {
    if (!pathModel) return nullptr;
    return makeContext();
}

WhisperContext* FakeWhisperApi::initFromBuffer(void* buffer, std::size_t bufferSize) {
    if (!buffer || bufferSize == 0) return nullptr;
    return makeContext();
}

void FakeWhisperApi::free(WhisperContext* ctx) {
    if (!ctx) return;
    {
        std::lock_guard lock(mutex_);
        ++freeCalls_;
        --liveContexts_;
    }
    delete reinterpret_cast<Context*>(ctx);
}

// Takes no lock, so the readers can call it while they hold mutex_, which is not recursive.
FakeWhisperApi::Context& FakeWhisperApi::context(WhisperContext* ctx) const {
    if (!ctx) throw std::invalid_argument("FakeWhisperApi: no context");
    return *reinterpret_cast<Context*>(ctx);
}

WhisperFullParams FakeWhisperApi::fullDefaultParams(WhisperSamplingStrategy strategy) {
    WhisperFullParams params;
    params.strategy = strategy;
    return params;
}

int FakeWhisperApi::full(WhisperContext* ctx, WhisperFullParams params, const float* samples, int nSamples) {
    Context& target = context(ctx);
    Script script;
    std::shared_ptr<Gate> passGate;
    int passGateIndex = 0;
    {
        std::lock_guard lock(mutex_);
        ++fullCalls_;
        sampleCounts_.push_back(nSamples);
        lastParams_ = params;
        // The texts belong to the run; languagesSeen() keeps copies of the language.
        lastParams_->language = nullptr;
        lastParams_->initial_prompt = nullptr;
        script = maker_(samples, nSamples);
        // Taking the gate out makes it hold one run only. The index left behind has no effect
        // without a gate.
        passGate = std::exchange(passGate_, nullptr);
        passGateIndex = passGateIndex_;
        // Text pointers handed out for this context's previous run stop being valid here.
        target.segments.clear();
        target.inFull = true;
        target.afterFullGate = std::exchange(afterFullGate_, nullptr);
    }
    int result = 0;
    // mutex_ must be free here, because play() locks it and so do the readers that callbacks use.
    // The captured references stay good because join() comes before the locals go away, and it
    // also makes the worker's result visible to this thread.
    std::thread worker([&] { result = play(target, params, script, passGate, passGateIndex); });
    worker.join();
    std::lock_guard lock(mutex_);
    target.inFull = false;
    return result;
}

int FakeWhisperApi::play(Context& target, const WhisperFullParams& params, const Script& script,
                         const std::shared_ptr<Gate>& gate, int gatePass) {
    // Reading the language text at both ends of the run is what shows (under AddressSanitizer) that
    // the text a run copied stays alive for the whole run.
    const auto readLanguage = [&] {
        std::lock_guard lock(mutex_);
        languagesSeen_.emplace_back(params.language ? params.language : "<none>");
    };
    readLanguage();
    auto* ctx = reinterpret_cast<WhisperContext*>(&target);
    for (std::size_t pass = 0; pass < script.passes.size(); ++pass) {
        // With two passes, gatePass 1 holds the run here before the second pass; gatePass 2
        // matches no pass and holds it after the loop instead.
        if (gate && static_cast<int>(pass) == gatePass) gate->arriveAndWait();
        // An empty optional equals no index, so a script without this setting skips the block.
        // Once entered, the block ends the run either way, and this pass's segments are not added.
        if (script.computesUntilAbortedAt == pass) {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!(params.abort_callback && params.abort_callback(params.abort_callback_user_data))) {
                if (std::chrono::steady_clock::now() > limit) {
                    readLanguage();
                    return -7;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            {
                std::lock_guard lock(mutex_);
                ++abortedPasses_;
            }
            readLanguage();
            return -6;
        }
        if (params.encoder_begin_callback &&
            !params.encoder_begin_callback(ctx, nullptr, params.encoder_begin_callback_user_data)) {
            readLanguage();
            return 0;
        }
        const Pass& current = script.passes[pass];
        if (!current.segments.empty()) {
            {
                std::lock_guard lock(mutex_);
                // The segments go in before the callback, and the lock is dropped in between,
                // because the callback may call fullNSegments(). If pass 0 adds two segments and
                // pass 1 adds one, the second callback reports 1 new while the count reads 3, so
                // the new one has index 2.
                target.segments.insert(target.segments.end(), current.segments.begin(), current.segments.end());
            }
            if (params.new_segment_callback) {
                params.new_segment_callback(ctx, nullptr, static_cast<int>(current.segments.size()),
                                            params.new_segment_callback_user_data);
            }
        }
        if (current.progress && params.progress_callback) {
            params.progress_callback(ctx, nullptr, *current.progress, params.progress_callback_user_data);
        }
    }
    // Reached only when all passes have played; a run ended by an abort or by the encoder-begin
    // callback returns earlier and does not stop at this gate.
    if (gate && gatePass >= static_cast<int>(script.passes.size())) gate->arriveAndWait();
    readLanguage();
    return script.result;
}

int FakeWhisperApi::fullNSegments(WhisperContext* ctx) {
    Context& target = context(ctx);
    std::shared_ptr<Gate> gate;
    {
        std::lock_guard lock(mutex_);
        // Reads made by callbacks during the run leave the gate in place, and the exchange lets
        // only the first read after it wait.
        if (!target.inFull) gate = std::exchange(target.afterFullGate, nullptr);
    }
    // Waits without mutex_, so a test can still query the fake while the run is held.
    if (gate) gate->arriveAndWait();
    std::lock_guard lock(mutex_);
    return static_cast<int>(target.segments.size());
}

std::int64_t FakeWhisperApi::fullGetSegmentT0(WhisperContext* ctx, int iSegment) {
    std::lock_guard lock(mutex_);
    // A negative index becomes a huge size_t, so at() throws std::out_of_range for it just as for
    // an index past the end.
    return context(ctx).segments.at(static_cast<std::size_t>(iSegment)).t0;
}

std::int64_t FakeWhisperApi::fullGetSegmentT1(WhisperContext* ctx, int iSegment) {
    std::lock_guard lock(mutex_);
    return context(ctx).segments.at(static_cast<std::size_t>(iSegment)).t1;
}

const char* FakeWhisperApi::fullGetSegmentText(WhisperContext* ctx, int iSegment) {
    std::lock_guard lock(mutex_);
    const auto& text = context(ctx).segments.at(static_cast<std::size_t>(iSegment)).text;
    // Points into the stored string, so it holds only until the context's segments change or the
    // context is freed.
    return text ? text->c_str() : nullptr;
}

int FakeWhisperApi::fullNTokens(WhisperContext* ctx, int iSegment) {
    std::lock_guard lock(mutex_);
    return static_cast<int>(context(ctx).segments.at(static_cast<std::size_t>(iSegment)).tokens.size());
}

const char* FakeWhisperApi::fullGetTokenText(WhisperContext* ctx, int iSegment, int iToken) {
    std::lock_guard lock(mutex_);
    const auto& text = context(ctx)
                           .segments.at(static_cast<std::size_t>(iSegment))
                           .tokens.at(static_cast<std::size_t>(iToken))
                           .text;
    return text ? text->c_str() : nullptr;
}

WhisperTokenData FakeWhisperApi::fullGetTokenData(WhisperContext* ctx, int iSegment, int iToken) {
    std::lock_guard lock(mutex_);
    return context(ctx).segments.at(static_cast<std::size_t>(iSegment)).tokens.at(static_cast<std::size_t>(iToken)).data;
}

}  // namespace whisper
