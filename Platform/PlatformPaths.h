#pragma once

#include <filesystem>

namespace platform {

// The folders the applications read and write, placed after the XDG base directory rules:
// each XDG variable is followed when it holds an absolute path, otherwise its default under the home
// folder is used. Nothing here creates a folder; callers create what they write into.
//
// redirectForTesting() moves every root under one folder for the rest of the process (or until
// resetRedirection()), so no test touches the real home folder:
//   home -> <root>/home, data -> <root>/data, cache -> <root>/cache, state -> <root>/state,
//   config -> <root>/config, movies -> <root>/Movies, documents -> <root>/Documents,
//   temporary -> <root>/tmp
// The home and temporary folders are created by the call, as they always exist on a real system.
class PlatformPaths {
public:
    static std::filesystem::path home();                // $HOME
    static std::filesystem::path applicationSupport();  // $XDG_DATA_HOME/<bundle id>
    static std::filesystem::path caches();              // $XDG_CACHE_HOME/<bundle id>
    static std::filesystem::path movies();              // Movies folder (~/Videos)
    static std::filesystem::path documents();           // Documents folder (~/Documents)
    static std::filesystem::path temporary();
    static std::filesystem::path logs();                // $XDG_STATE_HOME/<bundle id>
    static void redirectForTesting(const std::filesystem::path& root);  // every root under `root`

    // Back to the real folders after redirectForTesting().
    static void resetRedirection();

    // The roots without the bundle identifier.
    static std::filesystem::path dataHome();    // $XDG_DATA_HOME, default ~/.local/share
    static std::filesystem::path cacheHome();   // $XDG_CACHE_HOME, default ~/.cache
    static std::filesystem::path stateHome();   // $XDG_STATE_HOME, default ~/.local/state
    static std::filesystem::path configHome();  // $XDG_CONFIG_HOME, default ~/.config

    // applicationSupport(), caches() and logs() are empty when the main bundle has no identifier,
    // so that callers report "no access" instead of writing into the shared root.
};

}  // namespace platform
