#pragma once

#include <filesystem>
#include <string>

#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

// The media file the user picked for captioning: its display name and where it lives.
struct AudioFile {
    std::string name;
    std::filesystem::path url;

    std::string description() const {
        return unaflow::RecordDescription("AudioFile").field("name", name).field("url", url).str();
    }
    friend bool operator==(const AudioFile&, const AudioFile&) = default;
};

}  // namespace tessaloom
