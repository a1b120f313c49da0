#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace unaflow {

// The file operations of the file cache, behind one seam so that a test can make a write fail (CI
// runs as root: permissions cannot). The default implementation is the real file system; every
// operation that fails throws std::filesystem::filesystem_error or AtomicFileWriter::Error.
class FileManager {
public:
    virtual ~FileManager() = default;

    // The user's Documents folder (PlatformPaths::documents()); none when it cannot be told.
    virtual std::optional<std::filesystem::path> documentsDirectory() const;
    // Creates the folder and the folders above it; an existing folder is no failure.
    virtual void createDirectory(const std::filesystem::path& folder);
    // Replaces the file's content with `bytes`, atomically.
    virtual void write(const std::filesystem::path& file, std::string_view bytes);
    // The whole file, or none when it cannot be read.
    virtual std::optional<std::string> contents(const std::filesystem::path& file) const;
    virtual void removeItem(const std::filesystem::path& file);

    // The process's file manager.
    static std::shared_ptr<FileManager> defaultManager();
};

}  // namespace unaflow
