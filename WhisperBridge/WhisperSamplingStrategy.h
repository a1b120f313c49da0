#pragma once

#include <cstdint>
#include <optional>

namespace whisper {

// How the recogniser picks tokens; the raw values are the recogniser's own.
enum class WhisperSamplingStrategy : std::uint32_t { greedy = 0, beamSearch = 1 };

// The strategy with this raw value; nothing for any other value.
inline std::optional<WhisperSamplingStrategy> whisperSamplingStrategy(std::uint32_t rawValue) {
    switch (rawValue) {
    case 0:
        return WhisperSamplingStrategy::greedy;
    case 1:
        return WhisperSamplingStrategy::beamSearch;
    default:
        return std::nullopt;
    }
}

}  // namespace whisper
