/*
 * Places, copies and removes items on disk without ever replacing an existing target or following
 * a link at the item's own name. Copies read the source by path but write through descriptors of
 * the destination folders, level by level, and a failed copy is taken back the same way. Callers
 * reach these operations through current(), which hands out a process-wide replacement when one is
 * set. Failures travel as error codes built from errno.
 */
#include "Code/Common/Installation/FileOperations.h"

#include "Code/Common/Installation/Descriptor.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tessaloom::detail {

namespace {

std::atomic<FileOperations*> replacement{nullptr};

// Call it directly after the failing call, before another can change errno. In a return statement
// the value is built before local Descriptors close, so their close cannot disturb it.
std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code copyFileExclusive(const fs::path& from, int folder, const char* name, mode_t mode) {
    Descriptor in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0) return lastError();
    // O_EXCL turns a taken name into EEXIST instead of overwriting. The mask drops group and other
    // write as well as set-user-ID bits: 0666 becomes 0644, 04777 becomes 0755.
    Descriptor out(::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0755));
    if (out.get() < 0) return lastError();
    std::vector<char> buffer(1 << 18);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        if (got == 0) return {};
        // write may accept less than asked: if 600 of 1000 bytes go out, the next round sends the
        // remaining 400 from offset 600.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                return lastError();
            }
            done += put;
        }
    }
}

// Recurses once per folder entry and stops at the first failure, leaving the partial copy for
// copyNoReplace to remove. Only links, regular files and folders are copied; a socket, pipe or
// device fails the copy.
std::error_code copyTreeInto(const fs::path& from, int folder, const char* name) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) return lastError();
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        const fs::path target = fs::read_symlink(from, error);
        if (error) return error;
        if (::symlinkat(target.c_str(), folder, name) != 0) return lastError();
        return {};
    }
    if (S_ISREG(info.st_mode)) return copyFileExclusive(from, folder, name, info.st_mode);
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_supported);
    // Fails on an existing name, so a copy never merges into a folder already there.
    if (::mkdirat(folder, name, 0755) != 0) return lastError();
    Descriptor made(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (made.get() < 0) return lastError();
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        if (auto failed = copyTreeInto(it->path(), made.get(), it->path().filename().c_str())) return failed;
    }
    // A failed listing also ends the loop, because the iterator becomes the end; returning the
    // error keeps that from passing as a complete copy.
    return error;
}

// Removes `name` in `folder` and, for a folder, everything in it, each through the descriptor of
// the folder holding it; a link is removed itself.
void removeTreeAt(int folder, const char* name) {
    // The open fails for a link or a plain file, and that failure selects the plain unlink below.
    Descriptor inside(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inside.get() < 0) {
        ::unlinkat(folder, name, 0);
        return;
    }
    // closedir closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // `inside` stays open for removing the children.
    const int listed = ::dup(inside.get());
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (listing == nullptr) {
        if (listed >= 0) ::close(listed);
        return;
    }
    // Names are collected first, so the folder is not changed while it is being read.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..") names.push_back(child);
    }
    ::closedir(listing);
    for (const auto& child : names) removeTreeAt(inside.get(), child.c_str());
    ::unlinkat(folder, name, AT_REMOVEDIR);
}

}  // namespace

std::error_code FileOperations::renameNoReplace(const fs::path& from, int folder, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), folder, to.filename().c_str(), RENAME_NOREPLACE) == 0) return {};
    return lastError();
}

std::error_code FileOperations::copyNoReplace(const fs::path& from, int folder, const fs::path& to) {
    const fs::path name = to.filename();
    auto error = copyTreeInto(from, folder, name.c_str());
    // A half-made copy is ours to take back; an existing target was never touched.
    if (error && error != std::errc::file_exists) removeTreeAt(folder, name.c_str());
    return error;
}

std::error_code FileOperations::removeAll(const fs::path& path) {
    std::error_code error;
    // remove_all deletes a link itself and never descends through one.
    fs::remove_all(path, error);
    return error;
}

std::error_code FileOperations::createDirectory(const fs::path& path) {
    if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return {};
    return lastError();
}

FileOperations& FileOperations::current() {
    static FileOperations real;
    // Loaded once, so a change by another thread between the test and the use cannot yield a null
    // reference.
    FileOperations* replaced = replacement.load();
    return replaced != nullptr ? *replaced : real;
}

// Only the pointer is kept: the replacement must outlive every use made through current().
void FileOperations::setForTesting(FileOperations* operations) { replacement.store(operations); }

}  // namespace tessaloom::detail
