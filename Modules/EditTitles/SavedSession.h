#pragma once

#include <filesystem>
#include <string>

#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

// STAND-IN for the saved session of the edit-titles form, which replaces this header in place with
// the full record (cues, files, title settings). It carries only the chosen media file, enough for
// the actions that restore a session to be declared, compared and described.
struct SavedSession {
    std::filesystem::path fileURL;

    std::string description() const { return unaflow::RecordDescription("SavedSession").field("fileURL", fileURL).str(); }
    friend bool operator==(const SavedSession&, const SavedSession&) = default;
};

}  // namespace tessaloom
