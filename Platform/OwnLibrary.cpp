/*
 * Finds a shared library at run time and hands out the address of one symbol in it. places()
 * builds the ordered candidates afresh for each open(), which tries the first one that is a
 * regular file and goes no further, whether that succeeds or not.
 */
#include "Platform/OwnLibrary.h"

#include <dlfcn.h>

#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

bool isInsideOwnLibraryFolder(const fs::path& path, const fs::path& folder) {
    // Compared as text, without touching the disk: /b/bin/app relative to /b is bin/app, so
    // inside; /usr/bin/app gives ../usr/bin/app, so outside. An empty result means that no
    // relative path exists.
    const auto relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<fs::path> OwnLibrary::places() const {
    std::vector<fs::path> result;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) result.push_back(program.parent_path() / ".." / libraryFolder / "tessaloom" / fileName);
    result.push_back(installedPath);
    // A program of the build tree uses the build's copy; an installed program never looks there.
    if (!error && !buildPath.empty() && isInsideOwnLibraryFolder(program, buildFolder)) result.push_back(buildPath);
    return result;
}

void* OwnLibrary::open(const char* symbol, std::string& reason) const {
    const auto candidates = places();
    for (const auto& place : candidates) {
        std::error_code ignored;
        if (!fs::is_regular_file(place, ignored)) continue;
        void* library = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            // Read before any other dl call, since dlerror() reports the latest failure and then
            // clears it.
            const char* error = ::dlerror();
            reason = error != nullptr ? error : place.string() + " could not be loaded";
            return nullptr;
        }
        void* address = ::dlsym(library, symbol);
        if (address == nullptr) reason = place.string() + " belongs to another version of Tessaloom";
        return address;
    }
    std::string looked;
    for (const auto& place : candidates) looked += (looked.empty() ? "" : ", ") + place.lexically_normal().string();
    reason = fileName + " is not installed (looked for " + looked + ")";
    return nullptr;
}

}  // namespace platform
