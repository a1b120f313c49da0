#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// A shared library of the application's own that a program opens on first use (dlopen) rather than
// linking it, so that what it maps (QtNetwork, the browser engine) is not mapped by every start.
// Where it may be, in order: beside an installed program (<program>/../<libdir>/tessaloom/<file>), at
// the configured installation path, and, for a program of the build tree only, the build's own copy.
struct OwnLibrary {
    std::string fileName;                  // libtessaloom-….so
    std::string libraryFolder;             // the installation's library folder, relative (lib, lib64, …)
    std::filesystem::path installedPath;   // where an installation puts it
    std::filesystem::path buildPath;       // the build tree's copy (empty: none)
    std::filesystem::path buildFolder;     // the build tree, whose programs use that copy

    std::vector<std::filesystem::path> places() const;

    // Opens the first place that holds the library and returns the address of `symbol` in it; null,
    // with `reason` saying why, when no place holds it, it cannot be loaded or it lacks the symbol.
    // The library stays loaded for the rest of the process.
    void* open(const char* symbol, std::string& reason) const;
};

}  // namespace platform
