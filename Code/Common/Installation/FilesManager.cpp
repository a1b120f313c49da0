#include "Code/Common/Installation/FilesManager.h"

#include "Code/Common/Installation/ApplicationSupportError.h"
#include "Code/Common/Installation/BackgroundCleanUp.h"
#include "Code/Common/Installation/Descriptor.h"
#include "Code/Common/Installation/FileOperations.h"
#include "Code/Common/Installation/InstallationError.h"
#include "Code/Common/Installation/SafeZipExtractor.h"
#include "Platform/PlatformPaths.h"
#include "Platform/RandomUUID.h"
#include "UnaflowCore/errors/LocalizedError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tessaloom {

namespace {

using detail::FileOperations;

constexpr std::string_view templatesRootName = "Motion Templates.localized";
constexpr std::string_view localizedSuffix = ".localized";
constexpr std::string_view noSupportFolder = "There isn't access to Application Support Directory";
// Far more clashes than any user has copies of one template; only a runaway loop reaches it.
constexpr int maxNameAttempts = 10'000;


bool isSkipped(std::string_view name) { return name == ".DS_Store" || name == "__MACOSX"; }

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

void log(const std::string& line) { std::cout << "[FilesManager] " << line << std::endl; }

enum class Kind { missing, folder, file, link, other };

Kind kindOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Kind::missing;
    if (S_ISLNK(info.st_mode)) return Kind::link;
    if (S_ISDIR(info.st_mode)) return Kind::folder;
    if (S_ISREG(info.st_mode)) return Kind::file;
    return Kind::other;
}

void requireRealFolder(const fs::path& path) {
    switch (kindOf(path)) {
        case Kind::folder: return;
        case Kind::link: throw InstallationError(quoted(path) + " is a link, not a real folder.");
        case Kind::missing: throw InstallationError(quoted(path) + " does not exist.");
        case Kind::file:
        case Kind::other: throw InstallationError(quoted(path) + " is not a folder.");
    }
}

void createRealFolder(const fs::path& path) {
    if (const auto error = FileOperations::current().createDirectory(path)) {
        throw InstallationError("Could not create the folder " + quoted(path) + ": " + error.message());
    }
    requireRealFolder(path);
}

// Control characters never belong in a path the applications make or store.
bool isKeptPathByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
}

// A name used as one path component that came from an archive or a caller.
bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), isKeptPathByte);
}

// A refused path shown without the bytes that made it refused.
fs::path printablePath(const fs::path& path) {
    std::string shown;
    for (const char c : path.native()) shown += isKeptPathByte(c) ? std::string(1, c) : std::string("?");
    return shown;
}

// The names of a real folder's entries in byte order, the skipped names left out.
std::vector<std::string> sortedListing(const fs::path& folder) {
    requireRealFolder(folder);
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!isSkipped(name)) names.push_back(std::move(name));
    }
    if (error) throw InstallationError("Could not list " + quoted(folder) + ": " + error.message());
    std::sort(names.begin(), names.end());
    return names;
}

std::string candidateName(const std::string& name, int attempt) {
    if (attempt == 0) return name;
    if (attempt == 1) return "TL " + name;
    return "TL " + name + " - " + std::to_string(attempt - 1);
}

// A move that never replaces, into the folder held open as `folder` (whose checked path plus the
// new name is `to`): across file systems (or where the kernel cannot promise that) the item is
// copied beside, exclusively, then the original removed.
std::error_code moveNoReplace(const fs::path& from, int folder, const fs::path& to) {
    auto& operations = FileOperations::current();
    auto error = operations.renameNoReplace(from, folder, to);
    if (error != std::errc::cross_device_link && error != std::errc::invalid_argument) return error;
    error = operations.copyNoReplace(from, folder, to);
    if (error) return error;
    if (const auto leftover = operations.removeAll(from)) {
        log("Failed to remove " + quoted(from) + " after copying it: " + leftover.message());
    }
    return {};
}

// Opens a real folder without following a link, relative to `parent` (or by path for the first).
detail::Descriptor openRealFolder(int parent, const fs::path& path) {
    const fs::path name = parent == AT_FDCWD ? path : path.filename();
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR) throw InstallationError(quoted(path) + " is a link, not a real folder.");
        throw InstallationError("Could not open " + quoted(path) + ": " + std::strerror(errno));
    }
    return detail::Descriptor(fd);
}

// Where the folder held open as `descriptor` is now, as the kernel knows it; empty when it cannot
// tell (the folder was removed meanwhile).
fs::path realPathOf(int descriptor) {
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::string target(4096, '\0');
    const auto length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return {};
    target.resize(static_cast<std::size_t>(length));
    if (target.front() != '/' || target.ends_with(" (deleted)")) return {};
    return target;
}

bool isInside(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

fs::path FilesManager::templatesRoot() { return platform::PlatformPaths::movies() / templatesRootName; }

fs::path FilesManager::templatesFolderURL(const std::string& name) {
    return templatesRoot() / (name + std::string(localizedSuffix));
}

fs::path FilesManager::newArchivePath() {
    const fs::path support = platform::PlatformPaths::applicationSupport();
    if (support.empty()) throw ApplicationSupportError(std::string(noSupportFolder));
    std::error_code error;
    fs::create_directories(support, error);
    if (error || kindOf(support) != Kind::folder) throw ApplicationSupportError(std::string(noSupportFolder));
    return support / (platform::randomUUIDString() + ".zip");
}

bool FilesManager::filesExist(const std::vector<fs::path>& paths) {
    if (paths.empty()) return false;
    return std::all_of(paths.begin(), paths.end(), [](const fs::path& path) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(path, ignored));
    });
}

bool FilesManager::itemExists(const fs::path& path) {
    // Display names are the plain names on Linux: an entry of the same name is a clash.
    const fs::path name = path.filename();
    std::error_code error;
    for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename() == name) return true;
    }
    return kindOf(path) != Kind::missing;
}

fs::path FilesManager::moveItem(const fs::path& item, const std::string& categoryName) {
    if (!isPlainName(categoryName)) throw InstallationError("The category name \"" + categoryName + "\" is refused.");
    const std::string name = item.filename().string();
    if (!isPlainName(name)) throw InstallationError("The item name " + quoted(item) + " is refused.");
    const Kind kind = kindOf(item);
    if (kind != Kind::folder && kind != Kind::file) {
        throw InstallationError(quoted(item) + " is not a real folder or a regular file.");
    }

    const fs::path movies = platform::PlatformPaths::movies();
    std::error_code error;
    fs::create_directories(movies, error);
    if (error) throw InstallationError("Could not create the folder " + quoted(movies) + ": " + error.message());
    createRealFolder(templatesRoot());
    const fs::path folder = templatesFolderURL(categoryName);
    createRealFolder(folder);
    // Held from here on: a folder swapped for a link after the check cannot redirect the move.
    const detail::Descriptor root = openRealFolder(AT_FDCWD, templatesRoot());
    const detail::Descriptor held = openRealFolder(root.get(), folder);

    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        const std::string candidate = candidateName(name, attempt);
        const fs::path target = folder / candidate;
        struct stat existing {};
        if (::fstatat(held.get(), candidate.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) continue;
        const auto moved = moveNoReplace(item, held.get(), target);
        if (!moved) {
            // The folder the item went into, as it is now: a link swapped in for its path meanwhile
            // would record a path whose removal is refused, leaving the item for good.
            const fs::path real = realPathOf(held.get());
            if (real.empty()) {
                log("Could not tell where " + quoted(folder) + " is now; recorded as checked.");
                return target;
            }
            return real / candidate;
        }
        // Taken since the check: the next free name, never the taken one.
        if (moved == std::errc::file_exists) continue;
        throw InstallationError("Could not move " + quoted(item) + " to " + quoted(target) + ": " + moved.message());
    }
    throw InstallationError("No free name for " + quoted(item) + " in " + quoted(folder) + ".");
}

std::optional<fs::path> FilesManager::moveFirstItem(const fs::path& category) {
    const auto names = sortedListing(category);
    if (names.empty()) return std::nullopt;
    return moveItem(category / names.front(), category.filename().string());
}

std::vector<fs::path> FilesManager::installPlugin(const fs::path& archive, std::stop_token stop) {
    auto& operations = FileOperations::current();
    const fs::path unpacked = archive.parent_path() / archive.stem();
    bool unpackedIsOurs = false;
    std::vector<fs::path> placed;

    // Best effort by design: the install itself has succeeded or failed by now. After a cancel the
    // unpacked folder (tens of thousands of entries, maybe) moves aside and goes on the clean-up
    // thread, so the cancel returns at once.
    const auto cleanUp = [&](bool cancelled) {
        if (unpackedIsOurs && cancelled && kindOf(unpacked) == Kind::folder) {
            const fs::path aside = unpacked.parent_path() / ("." + unpacked.filename().string() + ".cancelled");
            if (::renameat2(AT_FDCWD, unpacked.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
                // The real removal: a test's stand-in for the operations is not for another thread.
                detail::BackgroundCleanUp::post([aside] {
                    if (const auto error = FileOperations().removeAll(aside)) {
                        log("Failed to remove " + quoted(aside) + ": " + error.message());
                    }
                });
                unpackedIsOurs = false;
            }
        }
        if (unpackedIsOurs) {
            if (const auto error = operations.removeAll(unpacked)) {
                log("Failed to remove " + quoted(unpacked) + ": " + error.message());
            }
        }
        if (const auto error = operations.removeAll(archive)) {
            log("Failed to remove " + quoted(archive) + ": " + error.message());
        }
    };

    try {
        unaflow::checkCancellation(stop);
        if (kindOf(unpacked) != Kind::missing) throw InstallationError(quoted(unpacked) + " already exists.");
        unpackedIsOurs = true;
        SafeZipExtractor().extract(archive, unpacked, stop);

        const auto top = sortedListing(unpacked);
        if (top.empty()) throw InstallationError("The archive holds no plugin folder.");
        const fs::path root = unpacked / top.front();
        for (const auto& category : sortedListing(root)) {
            unaflow::checkCancellation(stop);
            if (auto item = moveFirstItem(root / category)) placed.push_back(std::move(*item));
        }
        // A cancel that arrives while the last item moves still takes the whole install back.
        unaflow::checkCancellation(stop);
    } catch (...) {
        // Placed items are recorded nowhere yet, so nothing could ever clean them up later.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (const auto error = operations.removeAll(*it)) {
                log("Failed to remove the placed item " + quoted(*it) + ": " + error.message());
            }
        }
        cleanUp(unaflow::isCancellation(std::current_exception()));
        throw;
    }
    cleanUp(false);
    return placed;
}

void FilesManager::removeItem(const fs::path& path) {
    // The system would read such a path only up to a NUL, and a line break would split it in the
    // manifest: the checks below would hold for a path other than the one removed.
    const std::string& text = path.native();
    if (std::any_of(text.begin(), text.end(), [](char c) { return !isKeptPathByte(c); })) {
        throw InstallationError("Refused to remove " + quoted(printablePath(path)) + ": it holds a control character.");
    }
    fs::path target = path;
    if (target.filename().empty()) target = target.parent_path();  // a trailing slash
    const std::string name = target.filename().string();
    if (!target.is_absolute() || name.empty() || name == "." || name == "..") {
        throw InstallationError("Refused to remove " + quoted(path) + ": not a plain absolute path.");
    }
    const fs::path root = templatesRoot();
    const Kind rootKind = kindOf(root);
    if (rootKind == Kind::link || rootKind == Kind::file || rootKind == Kind::other) {
        throw InstallationError("Refused to remove " + quoted(path) + ": " + quoted(root) + " is not a real folder.");
    }
    std::error_code error;
    const fs::path canonicalRoot = fs::weakly_canonical(root, error);
    const fs::path parent = error ? fs::path() : fs::weakly_canonical(target.parent_path(), error);
    if (error) throw InstallationError("Could not resolve " + quoted(path) + ": " + error.message());
    // The parent is resolved, the last component is not: a link is removed itself, never its target.
    const fs::path resolved = parent / name;
    if (!isInside(resolved, canonicalRoot)) {
        throw InstallationError("Refused to remove " + quoted(path) + ": it is not inside " + quoted(root) + ".");
    }
    if (kindOf(resolved) == Kind::missing) return;
    if (const auto failed = FileOperations::current().removeAll(resolved)) {
        throw InstallationError("Could not remove " + quoted(path) + ": " + failed.message());
    }
}

std::vector<FilesManager::RemovalFailure> FilesManager::removeItems(const std::vector<fs::path>& paths) {
    std::vector<RemovalFailure> failures;
    for (const auto& path : paths) {
        try {
            removeItem(path);
        } catch (const unaflow::LocalizedError& error) {
            failures.push_back({path, error.localizedDescription()});
        }
    }
    return failures;
}

}  // namespace tessaloom
