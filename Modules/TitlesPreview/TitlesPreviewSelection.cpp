/*
 * Turns a place counted from 1 into a cue, its text and the arrows around it, with one shared
 * count that takes absent captions as 0.
 */
#include "Modules/TitlesPreview/TitlesPreviewSelection.h"

#include <algorithm>

namespace tessaloom {
namespace {

std::int64_t shownCount(const std::optional<captions::Subtitles>& subtitles) {
    return subtitles ? static_cast<std::int64_t>(subtitles->cues.size()) : 0;
}

}  // namespace

// The pointer leads into the caller's `subtitles` and is good only while those cues stay
// unchanged.
const captions::Subtitles::Cue* TitlesPreviewSelection::selectedCue(const std::optional<captions::Subtitles>& subtitles,
                                                                     std::int64_t place) {
    const std::int64_t count = shownCount(subtitles);
    // With no captions the count is 0, so this returns before the optional is dereferenced.
    if (place < 1 || place > count) return nullptr;
    return &subtitles->cues[static_cast<std::size_t>(place - 1)];
}

std::optional<std::string> TitlesPreviewSelection::titleText(const std::optional<captions::Subtitles>& subtitles,
                                                             std::int64_t place) {
    const auto* cue = selectedCue(subtitles, place);
    if (!cue) return std::nullopt;
    // Empty text is blank too, since `all_of` holds for an empty range.
    const bool blank = std::all_of(cue->text.begin(), cue->text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
    if (blank) return std::nullopt;
    return cue->text;
}

TitlesPreviewSelection::Arrows TitlesPreviewSelection::arrows(const std::optional<captions::Subtitles>& subtitles,
                                                              std::int64_t place) {
    const std::int64_t count = std::max<std::int64_t>(1, shownCount(subtitles));
    // Place 7 of 3 offers only previous, place 0 only next.
    return Arrows{place > 1, place < count};
}

}  // namespace tessaloom
