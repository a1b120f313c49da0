/*
 * Cuts a recording into overlapping windows and moves segments from a window's time to the
 * recording's. transcriptionWindows gives each window its offset in milliseconds, and
 * shiftedSegments adds such an offset to the segments it is given. transcriptionBaseName stands
 * apart and passes the media path on to audioFileBaseName.
 */
#include "Modules/GenerateCaptions/TranscriptionWindow.h"

#include "Modules/SelectFile/AudioFileManager.h"

#include <algorithm>
#include <cmath>

namespace tessaloom {

std::vector<TranscriptionWindow> transcriptionWindows(double duration, double chunkDuration) {
    std::vector<TranscriptionWindow> windows;
    // Written as a negated comparison so that NaN is turned away too.
    if (!(duration > 0)) return windows;
    if (!(chunkDuration > TranscriptionWindow::overlapDuration)) chunkDuration = TranscriptionWindow::chunkDuration;
    const double step = chunkDuration - TranscriptionWindow::overlapDuration;
    // For 3600 s, 3599 / 1799 is just over 2, so there are three windows: 0 to 1800, 1799 to 3599
    // and 3598 to 3600. A recording no longer than the overlap would come to zero or less, hence
    // the floor of one.
    const auto count =
        static_cast<std::int64_t>(std::max(1.0, std::ceil((duration - TranscriptionWindow::overlapDuration) / step)));
    windows.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const double start = std::max(0.0, static_cast<double>(i) * step);
        const double end = std::min(duration, start + chunkDuration);
        windows.push_back(TranscriptionWindow{start, end, static_cast<std::int64_t>(std::llround(start * 1000.0))});
    }
    return windows;
}

std::vector<whisper::Segment> shiftedSegments(std::vector<whisper::Segment> segments, std::int64_t offsetMilliseconds) {
    std::vector<whisper::Segment> kept;
    kept.reserve(segments.size());
    for (whisper::Segment& segment : segments) {
        segment.startTime += offsetMilliseconds;
        segment.endTime += offsetMilliseconds;
        for (whisper::Token& token : segment.tokens) {
            token.startTime += offsetMilliseconds;
            token.endTime += offsetMilliseconds;
        }
        if (segment.startTime < segment.endTime) kept.push_back(std::move(segment));
    }
    return kept;
}

std::string transcriptionBaseName(const std::filesystem::path& media) { return audioFileBaseName(media); }

}  // namespace tessaloom
