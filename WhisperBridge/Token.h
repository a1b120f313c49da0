#pragma once

#include <cstdint>
#include <string>

namespace whisper {

// One token of a recognised segment as the recogniser reported it. Times are milliseconds from the
// start of the samples handed to one transcription (the recogniser counts in 10 ms units; the bridge
// multiplies by ten). The text is kept as given, special and timestamp tokens included.
struct Token {
    std::string text;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    float probability = 0;
    float logProbability = 0;
    float timestampProbability = 0;
    float timestampSumProbability = 0;
    float voiceLength = 0;

    // Field by field; the float fields compare as numbers (a NaN equals nothing).
    friend bool operator==(const Token&, const Token&) = default;
};

}  // namespace whisper
