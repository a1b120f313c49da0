/*
 * Reads and deletes real files for the agent, reporting failures as an empty optional or an error
 * code so that a run can log them and carry on.
 */
#include "SweepwellAgent/SystemFileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace sweepwell {

std::optional<std::string> SystemFileOperations::readFile(const std::filesystem::path& path) {
    // O_NONBLOCK so that a FIFO at the manifest path cannot hang the agent; it is refused below.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return std::nullopt;
    struct stat information {};
    // Checking the open descriptor, not the path, ensures that the file tested is the one read.
    if (::fstat(descriptor, &information) != 0 || !S_ISREG(information.st_mode)) {
        ::close(descriptor);
        return std::nullopt;
    }
    std::string contents;
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            ::close(descriptor);
            return std::nullopt;
        }
        // An empty file ends here at once and gives an empty string, not nullopt.
        if (count == 0) break;
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return contents;
}

std::error_code SystemFileOperations::removeItem(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    return error;
}

std::error_code SystemFileOperations::removeFile(const std::filesystem::path& path) {
    // A missing file gives ENOENT here, whereas removeItem reports no error for one; the agent
    // ignores this result.
    if (::unlink(path.c_str()) != 0) return {errno, std::generic_category()};
    return {};
}

}  // namespace sweepwell
