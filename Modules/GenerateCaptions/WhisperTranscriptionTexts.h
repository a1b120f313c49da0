#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaloom::WhisperTranscriptionTexts {

// The generate screen's alert when this build has no speech recogniser.
inline constexpr std::string_view notAvailable = "on-device transcription is not available in this build";

// Lines on standard output.
inline constexpr std::string_view processingFailedPrefix = "Error processing PCM array: ";
inline constexpr std::string_view transcriptionFailedPrefix = "Error during transcription: ";

// "No valid segments found in chunk 2." for the second window (counted from 1).
inline std::string noValidSegments(std::size_t windowNumber) {
    return "No valid segments found in chunk " + std::to_string(windowNumber) + ".";
}

}  // namespace tessaloom::WhisperTranscriptionTexts
