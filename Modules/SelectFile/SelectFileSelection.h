#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Modules/Root/AppState.h"
#include "Modules/SelectFile/AudioFile.h"
#include "UnaflowCore/store/EnvironmentStore.h"

namespace basekit {
class UserDefaults;
}

namespace tessaloom {

// The selection made of a copy in the cache folder: the copy's name before its first "." and the copy.
AudioFile audioFileForCopy(const std::filesystem::path& copy);

// The size in bytes the file system reports for `file`; none when it cannot be read or is no file.
std::optional<std::uint64_t> mediaFileSize(const std::filesystem::path& file);

// The name extensions of the audio and video files the open panel offers.
const std::vector<std::string>& mediaFileExtensions();

// Whether a file the user drags in is audio or video, by its name and content.
bool isAudioOrVideoFile(const std::filesystem::path& file);

// Records a selection as two field updates, the file first and then its size (none for no file), the
// size read while the platform grants access to the file.
void recordSelection(unaflow::EnvironmentStore<AppState>& store, const std::optional<AudioFile>& file);

// The resume offer's two answers. Resuming restores the stored session, if one loads, and only then
// removes it from `standardDefaults`; starting anew dismisses the offer and removes the key whether or
// not anything was stored.
void resumeSavedSession(unaflow::EnvironmentStore<AppState>& store, basekit::UserDefaults& standardDefaults);
void startNewSession(unaflow::EnvironmentStore<AppState>& store, basekit::UserDefaults& standardDefaults);

}  // namespace tessaloom
