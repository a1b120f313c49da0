/*
 * Runs one transcription at a time on a pool thread and hands the results to the main executor.
 * transcribe() packs samples, a parameter snapshot and the completion into a Run, whose address is
 * the user data of the recogniser's callbacks; execute() makes the blocking call, reads the
 * segments and posts the final delivery. The callbacks post partial segments and progress, and ask
 * whether to stop. cancel() only leaves a request in cancelCallback_ and cancelling_: the
 * callbacks see it, and execute() settles it under mutex_ at the end of the run.
 */
#include "WhisperBridge/Whisper.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "UnaflowCore/errors/UncaughtError.h"
#include "WhisperBridge/detail/RepairedUTF8.h"

namespace whisper {

// One started transcription: what its thread needs, and the user data of the recogniser's callbacks.
// It lives until the run's thread is done with it; the callbacks only come during full().
struct Whisper::Run {
    // Keeps the instance, and with it the context, alive during the run; execute() moves it into
    // the final delivery.
    std::shared_ptr<Whisper> self;
    std::vector<float> frames;
    // Its record is what full() receives, with the callback fields overwritten by transcribe().
    WhisperParams::Snapshot params;
    Completion completion;
};

namespace {

// Runs one step of a main-executor delivery; a throwing delegate or handler must not keep the steps
// after it (the completion above all) from running.
template <class F>
void deliver(F&& step) noexcept {
    try {
        step();
    } catch (...) {
        unaflow::reportUncaughtError("Whisper delivery", std::current_exception());
    }
}

}  // namespace

std::shared_ptr<Whisper> Whisper::fromFile(std::shared_ptr<WhisperApi> api, const std::filesystem::path& model,
                                           std::shared_ptr<WhisperParams> params,
                                           std::shared_ptr<unaflow::MainExecutor> mainExecutor, unaflow::TaskPool* pool) {
    if (!api || !mainExecutor) throw std::invalid_argument("Whisper needs a recogniser and a main executor");
    WhisperContext* context = api->initFromFile(model.c_str());
    if (!context) throw WhisperError::modelLoadFailed();
    return std::shared_ptr<Whisper>(new Whisper(std::move(api), context, std::move(params), std::move(mainExecutor), pool));
}

std::shared_ptr<Whisper> Whisper::fromData(std::shared_ptr<WhisperApi> api, std::vector<std::byte> model,
                                           std::shared_ptr<WhisperParams> params,
                                           std::shared_ptr<unaflow::MainExecutor> mainExecutor, unaflow::TaskPool* pool) {
    if (!api || !mainExecutor) throw std::invalid_argument("Whisper needs a recogniser and a main executor");
    // Empty data counts as a failed load without asking the recogniser. The bytes are freed when
    // this function returns, so the context must not go on pointing into them.
    WhisperContext* context = model.empty() ? nullptr : api->initFromBuffer(model.data(), model.size());
    if (!context) throw WhisperError::modelLoadFailed();
    return std::shared_ptr<Whisper>(new Whisper(std::move(api), context, std::move(params), std::move(mainExecutor), pool));
}

// Members are set in the order the class declares them, so api_ is ready when the default greedy
// parameters are built from it; the api argument has been moved from by then.
Whisper::Whisper(std::shared_ptr<WhisperApi> api, WhisperContext* context, std::shared_ptr<WhisperParams> params,
                 std::shared_ptr<unaflow::MainExecutor> mainExecutor, unaflow::TaskPool* pool)
    : api_(std::move(api)),
      context_(context),
      mainExecutor_(std::move(mainExecutor)),
      pool_(pool),
      params_(params ? std::move(params) : std::make_shared<WhisperParams>(*api_, WhisperSamplingStrategy::greedy)) {}

// No run can be using the context here, since a Run holds a reference to the instance until full()
// and the reading of its segments are over.
Whisper::~Whisper() { api_->free(context_); }

void Whisper::transcribe(std::vector<float> audioFrames, Completion completion) {
    std::unique_lock lock(mutex_);
    // Checked before the samples, so an empty request during a run gets instanceBusy, not
    // invalidFrames.
    if (inProgress_) {
        // The completion runs unlocked because it may call back into this instance, for example
        // inProgress(), and mutex_ is not recursive.
        lock.unlock();
        completion(WhisperError::instanceBusy());
        return;
    }
    // execute() passes the count as an int, so a larger size could not be handed over.
    if (audioFrames.empty() || audioFrames.size() > static_cast<std::size_t>(INT_MAX)) {
        lock.unlock();
        completion(WhisperError::invalidFrames());
        return;
    }
    // The callbacks go on this run's own copy of the record, taken here on the caller's thread: the
    // params may be shared, and a later change must not reach a run that has started.
    auto run = std::make_shared<Run>();
    // Works only on an instance owned by a shared_ptr, which the private constructor and the two
    // factories ensure.
    run->self = shared_from_this();
    run->frames = std::move(audioFrames);
    run->params = params_->snapshot();
    run->completion = std::move(completion);
    WhisperFullParams& record = run->params.record;
    record.new_segment_callback = &Whisper::onNewSegments;
    record.new_segment_callback_user_data = run.get();
    record.progress_callback = &Whisper::onProgress;
    record.progress_callback_user_data = run.get();
    record.encoder_begin_callback = &Whisper::onEncoderBegin;
    record.encoder_begin_callback_user_data = run.get();
    // Without it a cancel would only be seen at the next window, after the computation under way
    // (tens of seconds of every core for a large model) has run to its end.
    record.abort_callback = &Whisper::onAbort;
    record.abort_callback_user_data = run.get();
    // Set only once the Run is complete: if the snapshot or an allocation above throws, the
    // instance stays idle.
    inProgress_ = true;
    cancelling_ = false;
    lock.unlock();

    // The lambda's shared pointer keeps the Run alive while the recogniser holds its raw address.
    // The stop token is unused; stopping goes through cancel().
    auto body = [run](std::stop_token) { run->self->execute(*run); };
    try {
        if (pool_) {
            unaflow::spawnTask(*pool_, std::move(body));
        } else {
            unaflow::spawnTask(std::move(body));
        }
    } catch (...) {
        // A cancel may have come in since the unlock. Its handler is dropped without being called,
        // and the caller gets the exception instead of a completion. cancelling_ may stay true,
        // which the next start clears.
        std::lock_guard undo(mutex_);
        inProgress_ = false;
        cancelCallback_.reset();
        throw;
    }
}

std::future<std::vector<Segment>> Whisper::transcribe(std::vector<float> audioFrames) {
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<std::vector<Segment>>>();
    auto future = promise->get_future();
    transcribe(std::move(audioFrames), [promise](TranscriptionResult result) {
        if (auto* segments = std::get_if<std::vector<Segment>>(&result)) {
            promise->set_value(std::move(*segments));
        } else {
            promise->set_exception(std::make_exception_ptr(std::get<WhisperError>(result)));
        }
    });
    return future;
}

void Whisper::cancel(std::function<void()> completionHandler) {
    std::lock_guard lock(mutex_);
    if (!inProgress_) throw WhisperError::cancellationError(WhisperError::WhisperCancellationError::notInProgress);
    if (cancelCallback_) throw WhisperError::cancellationError(WhisperError::WhisperCancellationError::pendingCancellation);
    // Even an empty handler makes the optional engaged, so the cancel still counts as pending;
    // execute() checks for emptiness before calling it.
    cancelCallback_ = std::move(completionHandler);
    cancelling_ = true;
}

std::future<void> Whisper::cancel() {
    auto promise = std::make_shared<std::promise<void>>();
    auto future = promise->get_future();
    // If this throws, the exception goes straight to the caller and no future is returned.
    cancel([promise] { promise->set_value(); });
    return future;
}

bool Whisper::inProgress() const {
    std::lock_guard lock(mutex_);
    return inProgress_;
}

std::shared_ptr<WhisperDelegate> Whisper::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_;
}

void Whisper::setDelegate(std::shared_ptr<WhisperDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<WhisperParams> Whisper::params() const {
    std::lock_guard lock(mutex_);
    return params_;
}

void Whisper::setParams(std::shared_ptr<WhisperParams> params) {
    // Null is ignored, so params_ always points to something transcribe() can take a snapshot of.
    if (!params) return;
    std::lock_guard lock(mutex_);
    params_ = std::move(params);
}

void Whisper::execute(Run& run) {
    int result = 0;
    std::vector<Segment> segments;
    try {
        // Called without mutex_, because the callbacks that arrive during the call lock it.
        result = api_->full(context_, run.params.record, run.frames.data(), static_cast<int>(run.frames.size()));
        if (result == 0) segments = readSegments(0, api_->fullNSegments(context_), run.params.record.token_timestamps);
    } catch (...) {
        // The seam is C underneath; an implementation that throws anyway has failed the run.
        result = -1;
        segments.clear();
    }
    run.frames = {};

    std::optional<std::function<void()>> cancelled;
    {
        std::lock_guard lock(mutex_);
        cancelled = std::move(cancelCallback_);
        // A moved-from optional is still engaged. Without the reset the next run would look
        // cancelled at its first encoder-begin, and a new cancel() would throw
        // pendingCancellation.
        cancelCallback_.reset();
        // From here another transcribe() is accepted, even though this run's completion has not
        // been delivered yet.
        inProgress_ = false;
        cancelling_ = false;
    }

    // The run's reference to the instance moves into the delivery, which drops it once the completion
    // has run; the Run itself is released by this thread. Once the block is posted the instance may be
    // gone at any moment, so nothing of it is touched after that (the executor is held here).
    const std::shared_ptr<unaflow::MainExecutor> mainExecutor = mainExecutor_;
    mainExecutor->post([self = std::move(run.self), completion = std::move(run.completion), cancelled = std::move(cancelled),
                         result, segments = std::move(segments)]() mutable {
        // Read at delivery time, so a delegate set after the run ended gets the final call;
        // partial results go to the one that was set when the recogniser reported them.
        const auto delegate = self->delegate();
        // Tested before the result, because a cancelled run can end with either kind of code: a
        // refused encoder-begin answers 0, an abort a failure.
        if (cancelled) {
            if (*cancelled) deliver(*cancelled);
            if (delegate) deliver([&] { delegate->whisper(*self, WhisperError::cancelled()); });
            deliver([&] { completion(WhisperError::cancelled()); });
        } else if (result != 0) {
            const WhisperError error = WhisperError::transcriptionFailed(result);
            if (delegate) deliver([&] { delegate->whisper(*self, error); });
            deliver([&] { completion(error); });
        } else {
            // The delegate must come first, as the completion takes the segments by move.
            if (delegate) deliver([&] { delegate->whisper(*self, std::as_const(segments)); });
            deliver([&] { completion(std::move(segments)); });
        }
        // Releases whatever the completion captured while the instance is still held, then lets go
        // of the instance, possibly the last reference to it.
        completion = nullptr;
        self.reset();
    });
}

// Reads the half-open range from..to. Entries without text are skipped, so the result can be
// shorter than to - from.
std::vector<Segment> Whisper::readSegments(int from, int to, bool withTokens) {
    std::vector<Segment> segments;
    segments.reserve(static_cast<std::size_t>(std::max(0, to - from)));
    for (int i = from; i < to; ++i) {
        const char* text = api_->fullGetSegmentText(context_, i);
        if (!text) continue;
        Segment segment;
        // The recogniser counts in 10 ms units: a start of 150 becomes 1500 ms.
        segment.startTime = api_->fullGetSegmentT0(context_, i) * 10;
        segment.endTime = api_->fullGetSegmentT1(context_, i) * 10;
        segment.text = detail::repairedUTF8(text);
        if (withTokens) {
            const int tokenCount = api_->fullNTokens(context_, i);
            segment.tokens.reserve(static_cast<std::size_t>(std::max(0, tokenCount)));
            for (int j = 0; j < tokenCount; ++j) {
                const char* tokenText = api_->fullGetTokenText(context_, i, j);
                if (!tokenText) continue;
                const WhisperTokenData data = api_->fullGetTokenData(context_, i, j);
                // Filled by position, so the order must match Token's fields; swapping two of the
                // float values would still compile.
                segment.tokens.push_back(Token{detail::repairedUTF8(tokenText), data.t0 * 10, data.t1 * 10, data.p, data.plog,
                                               data.pt, data.ptsum, data.vlen});
            }
        }
        segments.push_back(std::move(segment));
    }
    return segments;
}

void Whisper::onNewSegments(WhisperContext*, WhisperState*, int nNew, void* userData) noexcept {
    if (!userData) return;
    try {
        Run& run = *static_cast<Run*>(userData);
        Whisper& self = *run.self;
        auto delegate = self.delegate();
        if (!delegate) return;
        const int total = self.api_->fullNSegments(self.context_);
        // With 5 segments in total and 2 new, from is 3 and segments 3 and 4 are read. The clamp
        // covers a reported number above the total.
        const int from = std::max(0, total - nNew);
        auto segments = self.readSegments(from, total, run.params.record.token_timestamps);
        // The block holds its own references, so instance and delegate outlive the wait in the
        // executor's queue even if the delegate is replaced meanwhile.
        self.mainExecutor_->post([keep = run.self, delegate = std::move(delegate), segments = std::move(segments), from] {
            delegate->whisper(*keep, segments, from);
        });
    } catch (...) {
        unaflow::reportUncaughtError("Whisper new-segment callback", std::current_exception());
    }
}

void Whisper::onProgress(WhisperContext*, WhisperState*, int progress, void* userData) noexcept {
    if (!userData) return;
    try {
        Run& run = *static_cast<Run*>(userData);
        auto delegate = run.self->delegate();
        if (!delegate) return;
        // The recogniser's percentage can overshoot (seen above 100); the delegate is promised 0 to 1.
        const double fraction = std::clamp(static_cast<double>(progress) / 100.0, 0.0, 1.0);
        run.self->mainExecutor_->post([keep = run.self, delegate = std::move(delegate), fraction] {
            delegate->whisper(*keep, fraction);
        });
    } catch (...) {
        unaflow::reportUncaughtError("Whisper progress callback", std::current_exception());
    }
}

bool Whisper::onAbort(void* userData) noexcept {
    if (!userData) return false;
    // Relaxed order is enough: the flag carries no other data, and whether the run counts as
    // cancelled is decided under mutex_ in execute().
    return static_cast<Run*>(userData)->self->cancelling_.load(std::memory_order_relaxed);
}

bool Whisper::onEncoderBegin(WhisperContext*, WhisperState*, void* userData) noexcept {
    if (!userData) return true;
    try {
        Whisper& self = *static_cast<Run*>(userData)->self;
        std::lock_guard lock(self.mutex_);
        // False stops the run before the next window is encoded.
        return !self.cancelCallback_.has_value();
    } catch (...) {
        // If the check itself fails, the run goes on rather than ending without a cancel request.
        return true;
    }
}

}  // namespace whisper
