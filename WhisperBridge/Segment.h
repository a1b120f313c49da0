#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WhisperBridge/Token.h"

namespace whisper {

// One recognised stretch of speech: its times in milliseconds, its text as the recogniser gave it,
// and its tokens in order (none when token timestamps were off for the run).
struct Segment {
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    std::string text;
    std::vector<Token> tokens;

    friend bool operator==(const Segment&, const Segment&) = default;
};

}  // namespace whisper
