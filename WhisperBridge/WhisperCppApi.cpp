// The adapter over whisper.cpp: the only file that includes the library's header, compiled only in a
// build that found the library. Each function passes straight through, except that a model reaches
// the library only once ModelFileCheck has found it loadable (the library trusts its files and can
// abort the process on a damaged one); a model that fails is answered like one the library refused.
// The record is copied field by field, and each callback goes through a small forwarder of the
// library's own type (its context and state pointers are the bridge's opaque ones).
#include <whisper.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "WhisperBridge/WhisperApi.h"
#include "WhisperBridge/detail/ModelFileCheck.h"

namespace whisper {

namespace {

whisper_context* lib(WhisperContext* ctx) { return reinterpret_cast<whisper_context*>(ctx); }
WhisperContext* ours(whisper_context* ctx) { return reinterpret_cast<WhisperContext*>(ctx); }
WhisperState* ours(whisper_state* state) { return reinterpret_cast<WhisperState*>(state); }

// The library narrates every load and run on stderr; only its warnings and errors are kept (a
// continued line follows the fate of the line it continues).
std::atomic<bool> keepingLogLine{false};
void quietLog(ggml_log_level level, const char* text, void*) {
    if (level != GGML_LOG_LEVEL_CONT) keepingLogLine = level == GGML_LOG_LEVEL_WARN || level == GGML_LOG_LEVEL_ERROR;
    if (keepingLogLine && text) std::fputs(text, stderr);
}

class WhisperCppApi final : public WhisperApi {
public:
    WhisperCppApi() {
        static std::once_flag quiet;
        std::call_once(quiet, [] { whisper_log_set(&quietLog, nullptr); });
    }

    WhisperContext* initFromFile(const char* path) override {
        if (!path || !detail::isLoadableModelFile(path)) return nullptr;
        return reinterpret_cast<WhisperContext*>(whisper_init_from_file_with_params(path, whisper_context_default_params()));
    }
    WhisperContext* initFromBuffer(void* buffer, std::size_t size) override {
        if (!detail::isLoadableModel(buffer, size)) return nullptr;
        return reinterpret_cast<WhisperContext*>(
            whisper_init_from_buffer_with_params(buffer, size, whisper_context_default_params()));
    }
    void free(WhisperContext* ctx) override { whisper_free(lib(ctx)); }

    WhisperFullParams fullDefaultParams(WhisperSamplingStrategy strategy) override {
        const whisper_full_params p = whisper_full_default_params(static_cast<whisper_sampling_strategy>(strategy));
        WhisperFullParams r;
        r.strategy = strategy;
        copy(p, r);
        return r;
    }
    int full(WhisperContext* ctx, WhisperFullParams r, const float* samples, int n) override {
        whisper_full_params p = whisper_full_default_params(static_cast<whisper_sampling_strategy>(r.strategy));
        copy(r, p);
        // The library calls its own callback types; these pass each call on to the bridge's, with the
        // bridge's user data, which `r` (alive for the whole call) carries.
        if (r.new_segment_callback) {
            p.new_segment_callback = [](whisper_context* c, whisper_state* s, int nNew, void* u) {
                const auto& h = *static_cast<const WhisperFullParams*>(u);
                h.new_segment_callback(ours(c), ours(s), nNew, h.new_segment_callback_user_data);
            };
            p.new_segment_callback_user_data = &r;
        }
        if (r.progress_callback) {
            p.progress_callback = [](whisper_context* c, whisper_state* s, int progress, void* u) {
                const auto& h = *static_cast<const WhisperFullParams*>(u);
                h.progress_callback(ours(c), ours(s), progress, h.progress_callback_user_data);
            };
            p.progress_callback_user_data = &r;
        }
        if (r.encoder_begin_callback) {
            p.encoder_begin_callback = [](whisper_context* c, whisper_state* s, void* u) {
                const auto& h = *static_cast<const WhisperFullParams*>(u);
                return h.encoder_begin_callback(ours(c), ours(s), h.encoder_begin_callback_user_data);
            };
            p.encoder_begin_callback_user_data = &r;
        }
        if (r.abort_callback) {
            // The library's type is the bridge's, so it is passed through as it is.
            p.abort_callback = r.abort_callback;
            p.abort_callback_user_data = r.abort_callback_user_data;
        }
        return whisper_full(lib(ctx), p, samples, n);
    }

    int fullNSegments(WhisperContext* ctx) override { return whisper_full_n_segments(lib(ctx)); }
    std::int64_t fullGetSegmentT0(WhisperContext* ctx, int i) override { return whisper_full_get_segment_t0(lib(ctx), i); }
    std::int64_t fullGetSegmentT1(WhisperContext* ctx, int i) override { return whisper_full_get_segment_t1(lib(ctx), i); }
    const char* fullGetSegmentText(WhisperContext* ctx, int i) override { return whisper_full_get_segment_text(lib(ctx), i); }
    int fullNTokens(WhisperContext* ctx, int i) override { return whisper_full_n_tokens(lib(ctx), i); }
    const char* fullGetTokenText(WhisperContext* ctx, int i, int j) override {
        return whisper_full_get_token_text(lib(ctx), i, j);
    }
    WhisperTokenData fullGetTokenData(WhisperContext* ctx, int i, int j) override {
        const whisper_token_data d = whisper_full_get_token_data(lib(ctx), i, j);
        return WhisperTokenData{d.id, d.tid, d.p, d.plog, d.pt, d.ptsum, d.t0, d.t1, d.vlen};
    }

private:
    // The fields both records share, in either direction.
    template <class From, class To>
    static void copyCommon(const From& f, To& t) {
        t.n_threads = f.n_threads, t.n_max_text_ctx = f.n_max_text_ctx, t.offset_ms = f.offset_ms;
        t.duration_ms = f.duration_ms, t.translate = f.translate, t.no_context = f.no_context;
        t.no_timestamps = f.no_timestamps, t.single_segment = f.single_segment, t.print_special = f.print_special;
        t.print_progress = f.print_progress, t.print_realtime = f.print_realtime, t.print_timestamps = f.print_timestamps;
        t.token_timestamps = f.token_timestamps, t.thold_pt = f.thold_pt, t.thold_ptsum = f.thold_ptsum;
        t.max_len = f.max_len, t.split_on_word = f.split_on_word, t.max_tokens = f.max_tokens, t.audio_ctx = f.audio_ctx;
        t.initial_prompt = f.initial_prompt, t.language = f.language, t.detect_language = f.detect_language;
        t.suppress_blank = f.suppress_blank, t.temperature = f.temperature, t.max_initial_ts = f.max_initial_ts;
        t.length_penalty = f.length_penalty, t.temperature_inc = f.temperature_inc, t.entropy_thold = f.entropy_thold;
        t.logprob_thold = f.logprob_thold, t.no_speech_thold = f.no_speech_thold;
    }
    static void copy(const whisper_full_params& p, WhisperFullParams& r) {
        copyCommon(p, r);
        r.greedy_best_of = p.greedy.best_of, r.beam_search_beam_size = p.beam_search.beam_size;
        r.beam_search_patience = p.beam_search.patience;
    }
    static void copy(const WhisperFullParams& r, whisper_full_params& p) {
        copyCommon(r, p);
        p.greedy.best_of = r.greedy_best_of, p.beam_search.beam_size = r.beam_search_beam_size;
        p.beam_search.patience = r.beam_search_patience;
    }
};

// The library is built for processors with AVX2, FMA, F16C and BMI2 (scripts/setup); on another one
// its first computation would stop the process, so such a machine has no recogniser.
bool processorRunsTheLibrary() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("f16c") &&
           __builtin_cpu_supports("bmi2");
#else
    return true;
#endif
}

}  // namespace

std::shared_ptr<WhisperApi> makeWhisperApi() {
    if (!processorRunsTheLibrary()) return nullptr;
    return std::make_shared<WhisperCppApi>();
}

}  // namespace whisper
