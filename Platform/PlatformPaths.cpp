/*
 * Works out the folders for data, caches, logs, media and temporary files on each call, so a
 * change of environment or redirection shows in the next answer. Each root asks for the test
 * redirection first, then the environment or Qt, then a default. The bundle folders are those
 * roots with the identifier appended. The redirection is the only state kept here, and its mutex
 * guards each access to it.
 */
#include "Platform/PlatformPaths.h"

#include "Platform/BundleInfo.h"
#include "Platform/UserAccount.h"

#include <QStandardPaths>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

struct Redirection {
    std::mutex mutex;
    std::optional<fs::path> root;
};

Redirection& redirection() {
    static Redirection instance;
    return instance;
}

// Returns a copy and lets go of the lock, so that callers may go on to home(), which takes the
// same non-recursive mutex again.
std::optional<fs::path> redirectedRoot() {
    auto& current = redirection();
    std::lock_guard lock(current.mutex);
    return current.root;
}

// The XDG base directory rules call relative values invalid: they are ignored.
std::optional<fs::path> absoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    fs::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

// The last resort of home(), for a HOME that is unset, empty or relative; the result is absolute
// even when the account gives nothing usable.
fs::path passwordDatabaseHome() {
    if (auto account = currentUserAccount(); account && account->home.is_absolute()) return account->home;
    return fs::path("/");
}

// The redirection wins over the variable, and the variable over the default. With HOME=/home/u and
// XDG_DATA_HOME unset or relative, the data root is /home/u/.local/share; redirected to /t it is
// /t/data, whatever the variables say.
fs::path xdgRoot(const char* variable, const char* redirectedName, const fs::path& defaultUnderHome) {
    if (auto root = redirectedRoot()) {
        return *root / redirectedName;
    }
    if (auto path = absoluteEnvironmentPath(variable)) {
        return *path;
    }
    return PlatformPaths::home() / defaultUnderHome;
}

fs::path withBundleIdentifier(const fs::path& root) {
    const std::string identifier = BundleInfo::main().bundleIdentifier();
    // An identifier that is not one plain name would put the folder somewhere else entirely.
    if (identifier.empty() || identifier == "." || identifier == ".." || identifier.find('/') != std::string::npos) {
        // An empty path is the signal for "no folder"; callers must test for it before appending a
        // name, or they would get a relative path.
        return {};
    }
    return root / identifier;
}

}  // namespace

fs::path PlatformPaths::home() {
    if (auto root = redirectedRoot()) {
        return *root / "home";
    }
    if (auto path = absoluteEnvironmentPath("HOME")) {
        return *path;
    }
    return passwordDatabaseHome();
}

fs::path PlatformPaths::dataHome() { return xdgRoot("XDG_DATA_HOME", "data", fs::path(".local") / "share"); }

fs::path PlatformPaths::cacheHome() { return xdgRoot("XDG_CACHE_HOME", "cache", ".cache"); }

fs::path PlatformPaths::stateHome() { return xdgRoot("XDG_STATE_HOME", "state", fs::path(".local") / "state"); }

fs::path PlatformPaths::configHome() { return xdgRoot("XDG_CONFIG_HOME", "config", ".config"); }

fs::path PlatformPaths::applicationSupport() { return withBundleIdentifier(dataHome()); }

fs::path PlatformPaths::caches() { return withBundleIdentifier(cacheHome()); }

fs::path PlatformPaths::logs() { return withBundleIdentifier(stateHome()); }

fs::path PlatformPaths::movies() {
    if (auto root = redirectedRoot()) {
        return *root / "Movies";
    }
    // Qt reads XDG_VIDEOS_DIR from user-dirs.dirs and falls back to ~/Videos.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (location.isEmpty()) {
        return home() / "Videos";
    }
    // encodeName gives the bytes Qt itself uses for file names, so the path names the same folder
    // on disk.
    return fs::path(QFile::encodeName(location).toStdString());
}

fs::path PlatformPaths::documents() {
    if (auto root = redirectedRoot()) {
        return *root / "Documents";
    }
    // Qt reads XDG_DOCUMENTS_DIR from user-dirs.dirs.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (location.isEmpty()) {
        return home() / "Documents";
    }
    return fs::path(QFile::encodeName(location).toStdString());
}

fs::path PlatformPaths::temporary() {
    if (auto root = redirectedRoot()) {
        return *root / "tmp";
    }
    std::error_code error;
    // The overload with an error code does not throw when the configured temporary folder is
    // missing or not a folder; /tmp is answered then.
    fs::path path = fs::temp_directory_path(error);
    if (error || path.empty()) {
        return fs::path("/tmp");
    }
    return path;
}

void PlatformPaths::redirectForTesting(const fs::path& root) {
    // Made absolute once, so that a later change of the working directory does not move the
    // redirected folders.
    const fs::path absoluteRoot = fs::absolute(root);
    fs::create_directories(absoluteRoot / "home");
    fs::create_directories(absoluteRoot / "tmp");
    auto& current = redirection();
    // Set only after both folders exist: if creating one throws, the earlier redirection stays in
    // force.
    std::lock_guard lock(current.mutex);
    current.root = absoluteRoot;
}

void PlatformPaths::resetRedirection() {
    auto& current = redirection();
    std::lock_guard lock(current.mutex);
    current.root.reset();
}

}  // namespace platform
