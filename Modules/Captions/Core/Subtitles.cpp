#include "Modules/Captions/Core/Subtitles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace captions {

Subtitles::Time Subtitles::Time::fromFields(std::uint64_t hour, std::uint64_t minute, std::uint64_t second,
                                            std::uint64_t millisecond) {
    return Time{hour, minute, second, millisecond, secondsOf(hour, minute, second, millisecond)};
}

double Subtitles::Time::secondsOf(std::uint64_t hour, std::uint64_t minute, std::uint64_t second,
                                  std::uint64_t millisecond) {
    return static_cast<double>(hour) * 3600.0 + static_cast<double>(minute) * 60.0 + static_cast<double>(second) +
           static_cast<double>(millisecond) * 0.001;
}

std::uint64_t Subtitles::Time::wholeMilliseconds() const {
    const double milliseconds = timeInSeconds * 1000.0;
    if (!(milliseconds > -1.0)) return 0;  // negative beyond truncation to zero, or NaN
    // 2^64 is exactly representable; anything at or above it does not fit.
    if (milliseconds >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(milliseconds);
}

namespace {

bool startsEarlier(const Subtitles::Cue& a, const Subtitles::Cue& b) {
    return a.startTime.timeInSeconds < b.startTime.timeInSeconds;
}

}  // namespace

void Subtitles::sortCuesByStartTime(std::vector<Cue>& cues) { std::stable_sort(cues.begin(), cues.end(), startsEarlier); }

void Subtitles::sortCuesByStartTime(CueList& cues) {
    // A stable sort leaves a list that is already in order as it is, so such a list need not be
    // unshared: sorting a list read back in order costs no copy.
    if (std::is_sorted(cues.cbegin(), cues.cend(), startsEarlier)) return;
    sortCuesByStartTime(cues.mutate());
}

}  // namespace captions
