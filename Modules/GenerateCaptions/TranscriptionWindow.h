#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "WhisperBridge/Segment.h"

namespace tessaloom {

// One stretch of the recording that an on-device transcription hands to the recogniser at once.
// Windows are 1800 s long and start every 1799 s, so two neighbours share one second and every
// second of the audio lies in at least one window. The last window ends with the recording.
struct TranscriptionWindow {
    // Seconds from the start of the recording.
    double startTime = 0;
    double endTime = 0;
    // What turns the window's times into the recording's: startTime in whole milliseconds, rounded
    // half away from zero.
    std::int64_t offsetMilliseconds = 0;

    static constexpr double chunkDuration = 1800.0;
    static constexpr double overlapDuration = 1.0;

    friend bool operator==(const TranscriptionWindow&, const TranscriptionWindow&) = default;
};

// The windows of a recording of `duration` seconds: none for 0 (or less), otherwise
// max(1, ceil((duration - 1) / 1799)) of them, window i covering
// [i × 1799, min(duration, i × 1799 + 1800)]. A shorter `chunkDuration` (longer than the overlap)
// cuts the same way with windows of that length; only tests ask for one.
std::vector<TranscriptionWindow> transcriptionWindows(double duration,
                                                      double chunkDuration = TranscriptionWindow::chunkDuration);

// The window's segments moved to the recording's time (segments and their tokens), keeping only
// those that start before they end, in the order given.
std::vector<whisper::Segment> shiftedSegments(std::vector<whisper::Segment> segments, std::int64_t offsetMilliseconds);

// The name the SRT file of a transcription takes: the media file's last path component up to its
// first "." ("talk.final.mp4" → "talk", ".mp4" → "", "talk" → "talk").
std::string transcriptionBaseName(const std::filesystem::path& media);

}  // namespace tessaloom
