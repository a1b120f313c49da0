#pragma once

#include <cstdint>

namespace whisper {

// What the recogniser reports of one token of a segment (its whisper_token_data). Times are in the
// recogniser's units of 10 ms.
struct WhisperTokenData {
    std::int32_t id = 0;
    std::int32_t tid = 0;
    float p = 0;
    float plog = 0;
    float pt = 0;
    float ptsum = 0;
    std::int64_t t0 = 0;
    std::int64_t t1 = 0;
    float vlen = 0;
};

}  // namespace whisper
