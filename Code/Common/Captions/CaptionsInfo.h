#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Modules/Captions/Core/Subtitles.h"

namespace tessaloom {

// A finished generation, handed to the titles editor.
struct CaptionsInfo {
    // The cues as generated, with word tokens: only after an on-device run.
    std::optional<captions::Subtitles> originalSubtitles;
    // The captions as SRT text.
    std::string captions;
    std::filesystem::path srtFileURL;

    std::string description() const;
    friend bool operator==(const CaptionsInfo&, const CaptionsInfo&) = default;
};

}  // namespace tessaloom
