#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The POSIX calls a safe file write makes, behind one seam so that a test can make any of them fail
// (KeePassXC's failing device, fmt's system-call mock). Each call behaves as its POSIX namesake:
// -1 (or a negative count) with errno set on failure. system() is the real one; a test double
// usually forwards to it and fails only the call it is about.
class FileOperations {
public:
    virtual ~FileOperations() = default;

    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int fsync(int fd) = 0;
    virtual int fchmod(int fd, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    virtual int lstat(const char* path, struct stat* status) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;

    // The calls of the running system; lives for the whole process.
    static FileOperations& system();
};

// The whole content of the regular file at `path`; none when nothing is there, it is not a regular
// file (a FIFO in its place cannot hang the caller) or it cannot be read. The clean-up agent reads
// its manifest the same way; this is that reader.
std::optional<std::string> readRegularFile(const std::filesystem::path& path);

}  // namespace platform
