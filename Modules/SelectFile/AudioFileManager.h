#pragma once

#include <filesystem>
#include <string>

namespace tessaloom {

// Copies the media file the user picked into the application's own "audio_files" folder, so that
// the captions tool works on a copy that stays where it is while the user moves the original.
// Stateless; both operations are type-level functions and write their lines to standard output.
class AudioFileManager {
public:
    // Application Support/<bundle identifier>/audio_files; not created here. Throws
    // basekit::CustomError("There isn't access to Application Support Directory") when the platform
    // has no such folder.
    static std::filesystem::path cacheDirectory();

    // Copies `source` (a file, or a folder with its contents) into cacheDirectory() under its own last
    // path component, replacing an earlier copy of that name, and returns the copy's path.
    // Picking the cached copy itself returns it untouched. A folder that holds the cache folder (the
    // home folder, say), and a source inside the copy it would replace, are refused before anything
    // is removed: the copy would swallow itself or delete what was picked. Failures throw
    // unaflow::LocalizedError (basekit::CustomError for the refusals and the missing folder).
    static std::filesystem::path copyToCache(const std::filesystem::path& source);
};

// The name the captions tool shows for a media file and gives its SRT file: the last path component
// cut at its first "." ("interview.final.mov" -> "interview", ".hidden.mp3" -> "").
std::string audioFileBaseName(const std::filesystem::path& file);

}  // namespace tessaloom
