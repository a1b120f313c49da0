/*
 * Supplies the real system calls as one shared object, each method forwarding once and leaving the
 * result and errno untouched. readRegularFile() does not go through that object, so a
 * FileOperations test double has no effect on it.
 */
#include "Platform/FileOperations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "SweepwellAgent/SystemFileOperations.h"

namespace platform {
namespace {

class SystemFileOperations final : public FileOperations {
public:
    int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    // There is no loop here: fewer than size bytes may be accepted, and the caller has to continue
    // with the rest.
    ssize_t write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
    int fsync(int fd) override { return ::fsync(fd); }
    int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
    int close(int fd) override { return ::close(fd); }
    int lstat(const char* path, struct stat* status) override { return ::lstat(path, status); }
    int rename(const char* from, const char* to) override { return std::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileOperations& FileOperations::system() {
    static SystemFileOperations operations;
    return operations;
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path) {
    // The namespace is required, since the unqualified name would find the class above.
    return sweepwell::SystemFileOperations().readFile(path);
}

}  // namespace platform
