#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Modules/Captions/Core/Subtitles.h"

namespace tessaloom {

// Which cue the titles preview draws and which arrows it offers. The selection is a place in the
// shown cues counted from 1; it can fall outside them (the multi-line switch changes the count and the
// stepping action keeps no bounds), and then nothing is drawn and nothing is indexed.
struct TitlesPreviewSelection {
    struct Arrows {
        bool previous = false;
        bool next = false;
        friend bool operator==(const Arrows&, const Arrows&) = default;
    };

    // The cue at `place`, or none when there are no cues or the place is outside 1 ... count.
    static const captions::Subtitles::Cue* selectedCue(const std::optional<captions::Subtitles>& subtitles,
                                                       std::int64_t place);

    // The selected cue's text, or none when there is no such cue or its text holds nothing but white
    // space and line breaks (such a title draws nothing but, at most, an empty box).
    static std::optional<std::string> titleText(const std::optional<captions::Subtitles>& subtitles,
                                                std::int64_t place);

    // Previous while a place before this one exists, next while one after it does, the count taken
    // as 1 while there are no cues: one cue or none shows neither, the first of several only next, the
    // last only previous. A place outside the cues offers only the arrow that leads back to them.
    static Arrows arrows(const std::optional<captions::Subtitles>& subtitles, std::int64_t place);
};

}  // namespace tessaloom
