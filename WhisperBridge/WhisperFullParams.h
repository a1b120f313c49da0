#pragma once

#include <cstdint>

#include "WhisperBridge/WhisperSamplingStrategy.h"

namespace whisper {

// The recogniser's context and its per-run state, only ever handled through pointers: the adapter
// hands out the library's own objects under these names, the fake its own.
struct WhisperContext;
struct WhisperState;

// The recogniser's callbacks, as it declares them. It calls them on the thread of the run.
// n_new: segments added since the previous call. progress: a whole percentage. Encoder begin: answer
// false to stop the run before its next encoding pass. Abort: asked again and again inside every
// encoding and decoding computation (by each of its threads); answer true to end the run there.
using WhisperNewSegmentCallback = void (*)(WhisperContext* ctx, WhisperState* state, int nNew, void* userData);
using WhisperProgressCallback = void (*)(WhisperContext* ctx, WhisperState* state, int progress, void* userData);
using WhisperEncoderBeginCallback = bool (*)(WhisperContext* ctx, WhisperState* state, void* userData);
using WhisperAbortCallback = bool (*)(void* userData);

// The parameters of one full run (the recogniser's whisper_full_params), field for field as far as
// the bridge and its users go; the adapter copies them into the library's record, whose other
// fields keep the library's defaults. `language` points at text someone else owns: WhisperParams
// keeps it alive for every run that copied the record.
struct WhisperFullParams {
    WhisperSamplingStrategy strategy = WhisperSamplingStrategy::greedy;

    int n_threads = 4;
    int n_max_text_ctx = 16384;
    int offset_ms = 0;
    int duration_ms = 0;

    bool translate = false;
    bool no_context = true;
    bool no_timestamps = false;
    bool single_segment = false;
    bool print_special = false;
    bool print_progress = true;
    bool print_realtime = false;
    bool print_timestamps = true;

    bool token_timestamps = false;
    float thold_pt = 0.01f;
    float thold_ptsum = 0.01f;
    int max_len = 0;
    bool split_on_word = false;
    int max_tokens = 0;

    int audio_ctx = 0;
    const char* initial_prompt = nullptr;
    const char* language = "en";
    bool detect_language = false;
    bool suppress_blank = true;

    float temperature = 0.0f;
    float max_initial_ts = 1.0f;
    float length_penalty = -1.0f;
    float temperature_inc = 0.2f;
    float entropy_thold = 2.4f;
    float logprob_thold = -1.0f;
    float no_speech_thold = 0.6f;

    int greedy_best_of = 5;
    int beam_search_beam_size = 5;
    float beam_search_patience = -1.0f;

    WhisperNewSegmentCallback new_segment_callback = nullptr;
    void* new_segment_callback_user_data = nullptr;
    WhisperProgressCallback progress_callback = nullptr;
    void* progress_callback_user_data = nullptr;
    WhisperEncoderBeginCallback encoder_begin_callback = nullptr;
    void* encoder_begin_callback_user_data = nullptr;
    WhisperAbortCallback abort_callback = nullptr;
    void* abort_callback_user_data = nullptr;
};

}  // namespace whisper
