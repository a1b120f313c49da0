#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "UnaflowCore/store/AnyAction.h"

namespace tessaloom {

// The cue list's and the preview's shared rules. The selection (`selectedCuePosition`) is a place in
// the shown set counted from 1, never a cue's position number: numbers may start anywhere or repeat,
// places cannot. Stored values outside 1 ... count (the multi-line switch changes the count) are read
// clamped, so every view agrees on the one cue selected and none indexes past the end.
namespace SubtitlesListRules {

// The re-flowed cues while multi-line titles are on, the generated ones otherwise; either may be absent.
const std::optional<captions::Subtitles>& shownSubtitles(const EditTitlesForm& form);

std::size_t cueCount(const std::optional<captions::Subtitles>& subtitles);

// The stored selection read as a place in 1 ... count (1 while there are no cues).
std::int64_t clampedPlace(std::int64_t selection, std::size_t count);

// Whether the row at `index` (from 0) is the selected one.
bool isRowSelected(std::size_t index, std::int64_t selection, std::size_t count);

// The field update a tap on the row at `index` writes (its place, index + 1), none when the shown set
// has no such row.
std::optional<unaflow::AnyAction> selectCue(const EditTitlesForm& form, std::size_t index);

// The preview's arrows: one step from the clamped place, kept within 1 ... count; none when there is
// no cue or the stored value would not change.
std::optional<unaflow::AnyAction> changeSelectedCue(const EditTitlesForm& form, bool next);

// "HH:MM:SS.mmm", each field as stored (hours beyond 99 take more digits).
std::string timeText(const captions::Subtitles::Time& time);

}  // namespace SubtitlesListRules

}  // namespace tessaloom
