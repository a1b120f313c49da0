#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace sweepwell {

// The agent's reads and deletions, behind one seam so tests can make them fail (the tests run as
// root, where permissions cannot).
class FileOperations {
public:
    virtual ~FileOperations() = default;

    // The whole content of the regular file at `path`; none when it cannot be opened or read.
    virtual std::optional<std::string> readFile(const std::filesystem::path& path) = 0;

    // Deletes what is at `path`: a folder with everything inside it, a symbolic link itself
    // (never its target). Nothing at `path` is not an error.
    virtual std::error_code removeItem(const std::filesystem::path& path) = 0;

    // Deletes `path` only when it is not a folder (unlink), for the files the agent owns.
    virtual std::error_code removeFile(const std::filesystem::path& path) = 0;
};

}  // namespace sweepwell
