/*
 * Decides which cues are shown, which one is selected and what a tap or an arrow changes,
 * converting between rows from 0 and places from 1. Nothing is written here: the two selection
 * functions return an update for the caller to dispatch, or none.
 */
#include "Modules/SubtitlesList/SubtitlesListRules.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "UnaflowCore/store/UpdateFormField.h"

namespace tessaloom::SubtitlesListRules {

// The result refers into the form, so it must not outlive it.
const std::optional<captions::Subtitles>& shownSubtitles(const EditTitlesForm& form) {
    return form.isMultilineEnabled ? form.modifiedSubtitles : form.subtitles;
}

std::size_t cueCount(const std::optional<captions::Subtitles>& subtitles) {
    return subtitles ? subtitles->cues.size() : 0;
}

std::int64_t clampedPlace(std::int64_t selection, std::size_t count) {
    // std::clamp is undefined when its upper bound is below the lower one, so an empty set is
    // answered first. With 5 cues, 0 reads as 1 and 9 as 5.
    if (count == 0) return 1;
    const auto last = static_cast<std::int64_t>(std::min<std::size_t>(count, INT64_MAX));
    return std::clamp<std::int64_t>(selection, 1, last);
}

bool isRowSelected(std::size_t index, std::int64_t selection, std::size_t count) {
    // Without this check row 0 of an empty set would count as selected, since the clamped place is
    // 1 there.
    if (index >= count) return false;
    return static_cast<std::int64_t>(index) + 1 == clampedPlace(selection, count);
}

std::optional<unaflow::AnyAction> selectCue(const EditTitlesForm& form, std::size_t index) {
    if (index >= cueCount(shownSubtitles(form))) return std::nullopt;
    return unaflow::AnyAction(unaflow::Actions::UpdateFormField(EditTitlesFormFields::selectedCuePosition(),
                                                                static_cast<std::int64_t>(index) + 1));
}

std::optional<unaflow::AnyAction> changeSelectedCue(const EditTitlesForm& form, bool next) {
    const std::size_t count = cueCount(shownSubtitles(form));
    if (count == 0) return std::nullopt;
    const std::int64_t place = clampedPlace(form.selectedCuePosition, count);
    const std::int64_t stepped = clampedPlace(next ? place + 1 : place - 1, count);
    // The comparison is with the stored value, not the clamped one: with 5 cues, a stored 9
    // stepped forward gives 5 and is written, while a stored 5 gives none.
    if (stepped == form.selectedCuePosition) return std::nullopt;
    return unaflow::AnyAction(unaflow::Actions::UpdateFormField(EditTitlesFormFields::selectedCuePosition(), stepped));
}

std::string timeText(const captions::Subtitles::Time& time) {
    // Four 64-bit numbers of up to 20 digits, three separators and the terminator need 84 bytes at
    // most.
    char text[96];
    std::snprintf(text, sizeof text, "%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ".%03" PRIu64, time.hour, time.minute,
                  time.second, time.millisecond);
    return text;
}

}  // namespace tessaloom::SubtitlesListRules
