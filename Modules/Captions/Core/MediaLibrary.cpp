/*
 * Finds, loads and caches the conversion function of the separate FFmpeg library. convertToWAV
 * takes the ordered places from candidates, loads the first that is a regular file, checks its
 * interface version and keeps the function pointer for later calls. One process-wide record,
 * guarded by its mutex, holds that pointer, the path it came from and an optional override path.
 */
#include "Modules/Captions/Core/MediaLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <string>
#include <system_error>

#include "Modules/Captions/Core/PCMAudioFileError.h"
#include "Platform/OwnLibrary.h"

namespace captions {

namespace fs = std::filesystem;

namespace {

// Must stay clear of the converter's own codes 1 to 6, which share this error domain.
constexpr int mediaUnavailableCode = 7;

struct LoadedMedia {
    std::mutex mutex;
    media::ConvertToWAV convert = nullptr;
    fs::path loadedFrom;
    fs::path location;  // set by setLocation
};

LoadedMedia& loadedMediaLibrary() {
    static LoadedMedia value;
    return value;
}

PCMAudioFileError mediaLibraryUnavailable(const std::string& reason) {
    return {"AudioConversion", mediaUnavailableCode, "Audio conversion is unavailable: " + reason};
}


}  // namespace

std::vector<fs::path> MediaLibrary::candidates() {
    auto& loaded = loadedMediaLibrary();
    {
        const std::lock_guard lock(loaded.mutex);
        // A set location replaces the usual search entirely, with no fallback to the other places.
        if (!loaded.location.empty()) return {loaded.location};
    }
    platform::OwnLibrary library{media::libraryFileName, CAPTIONS_MEDIA_LIBDIR, CAPTIONS_MEDIA_INSTALLED_PATH, {}, {}};
#ifdef CAPTIONS_MEDIA_BUILD_PATH
    library.buildPath = CAPTIONS_MEDIA_BUILD_PATH;
    library.buildFolder = CAPTIONS_MEDIA_BUILD_DIR;
#endif
    return library.places();
}

media::ConvertToWAV MediaLibrary::convertToWAV() {
    // Runs before the lock below: candidates locks the same non-recursive mutex, so calling it
    // with the lock held would deadlock.
    const auto places = candidates();
    auto& loaded = loadedMediaLibrary();
    const std::lock_guard lock(loaded.mutex);
    // A library already loaded serves every later call, unless a test asked for another place.
    if (loaded.convert && (loaded.location.empty() || loaded.location == loaded.loadedFrom)) return loaded.convert;

    const fs::path* found = nullptr;
    for (const auto& place : places) {
        std::error_code ignored;
        // With the error_code overload, a place that cannot be examined counts as absent instead
        // of throwing.
        if (fs::is_regular_file(place, ignored)) {
            found = &place;
            break;
        }
    }
    if (found == nullptr) {
        std::string looked;
        for (const auto& place : places) looked += (looked.empty() ? "" : ", ") + place.lexically_normal().string();
        throw mediaLibraryUnavailable(std::string("its library ") + media::libraryFileName + " is not installed (looked for " +
                               looked + ").");
    }
    // Loaded for good: FFmpeg keeps global state, and a conversion may still run when a caller quits.
    void* handle = ::dlopen(found->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        throw mediaLibraryUnavailable(std::string(reason != nullptr ? reason : "the media library could not be loaded") + ".");
    }
    const auto version = reinterpret_cast<media::InterfaceVersion>(::dlsym(handle, media::interfaceVersionSymbol));
    const auto convert = reinterpret_cast<media::ConvertToWAV>(::dlsym(handle, media::convertToWAVSymbol));
    // dlsym cannot check signatures, so the version must match before the pointer is handed out.
    if (version == nullptr || convert == nullptr || version() != media::interfaceVersion) {
        ::dlclose(handle);
        throw mediaLibraryUnavailable(found->string() + " belongs to another version of Tessaloom.");
    }
    // Stored only after the checks pass, so a failed attempt leaves the cached pointer and path
    // unchanged.
    loaded.convert = convert;
    loaded.loadedFrom = *found;
    return convert;
}

bool MediaLibrary::isLoaded() {
    auto& loaded = loadedMediaLibrary();
    const std::lock_guard lock(loaded.mutex);
    return loaded.convert != nullptr;
}

// Loads nothing itself: the next convertToWAV call acts on it, and an empty path lifts the
// override.
void MediaLibrary::setLocation(fs::path location) {
    auto& loaded = loadedMediaLibrary();
    const std::lock_guard lock(loaded.mutex);
    loaded.location = std::move(location);
}

}  // namespace captions
