#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "Platform/FileOperations.h"

namespace testsupport {

// The real system calls, except that the disk is full once `room` bytes have been written; with
// `onlyIn`, only files opened directly inside that folder are limited, so other writes of the same
// code path go through.
class DiskFullAfter : public platform::FileOperations {
public:
    explicit DiskFullAfter(std::size_t room, std::optional<std::filesystem::path> onlyIn = std::nullopt)
        : room_(room), onlyIn_(std::move(onlyIn)) {}
    int open(const char* path, int flags, mode_t mode) override {
        const int fd = system().open(path, flags, mode);
        if (fd >= 0 && (!onlyIn_ || std::filesystem::path(path).parent_path() == *onlyIn_)) limited_.insert(fd);
        return fd;
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (!limited_.count(fd)) return system().write(fd, data, size);
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t count = std::min(size, room_);
        const ssize_t written = system().write(fd, data, count);
        if (written > 0) room_ -= static_cast<std::size_t>(written);
        return written;
    }
    int fsync(int fd) override { return system().fsync(fd); }
    int fchmod(int fd, mode_t mode) override { return system().fchmod(fd, mode); }
    int close(int fd) override {
        limited_.erase(fd);
        return system().close(fd);
    }
    int lstat(const char* path, struct stat* status) override { return system().lstat(path, status); }
    int rename(const char* from, const char* to) override { return system().rename(from, to); }
    int unlink(const char* path) override { return system().unlink(path); }

private:
    std::size_t room_;
    std::optional<std::filesystem::path> onlyIn_;
    std::set<int> limited_;
};

}  // namespace testsupport
