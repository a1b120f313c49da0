#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "BaseKit/Hashing.h"

namespace captions {

// One recognised token of a cue, copied field for field from the speech recogniser's token
// (whisper::Token). Times are milliseconds from the start of the media. Cues read from SRT text have
// none.
struct SubtitleToken {
    std::string text;
    std::int64_t startTime = 0;
    std::int64_t endTime = 0;
    float probability = 0;
    float logProbability = 0;
    float timestampProbability = 0;
    float timestampSumProbability = 0;
    float voiceLength = 0;

    // All eight fields; the float fields compare as numbers.
    friend bool operator==(const SubtitleToken&, const SubtitleToken&) = default;
};

}  // namespace captions

// A token hashes its text and its two times only; equal tokens therefore hash alike.
template <>
struct std::hash<captions::SubtitleToken> {
    std::size_t operator()(const captions::SubtitleToken& token) const noexcept {
        std::size_t seed = std::hash<std::string>{}(token.text);
        seed = basekit::hashCombine(seed, std::hash<std::int64_t>{}(token.startTime));
        seed = basekit::hashCombine(seed, std::hash<std::int64_t>{}(token.endTime));
        return seed;
    }
};
