/*
 * Declares the stateless file operations that main() hands to the agent, which reaches them only
 * through the FileOperations interface.
 */
#pragma once

#include "SweepwellAgent/FileOperations.h"

namespace sweepwell {

// FileOperations on the real file system.
class SystemFileOperations final : public FileOperations {
public:
    std::optional<std::string> readFile(const std::filesystem::path& path) override;
    std::error_code removeItem(const std::filesystem::path& path) override;
    std::error_code removeFile(const std::filesystem::path& path) override;
};

}  // namespace sweepwell
