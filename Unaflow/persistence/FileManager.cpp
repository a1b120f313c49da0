/*
 * Does the file work on the real file system: reading answers none on failure, while operations
 * that change files throw.
 */
#include "Unaflow/persistence/FileManager.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "Platform/AtomicFileWriter.h"
#include "Platform/PlatformPaths.h"

namespace unaflow {

std::optional<std::filesystem::path> FileManager::documentsDirectory() const {
    auto folder = platform::PlatformPaths::documents();
    // An empty path must not get through: appending StateData and a key to it would give a path
    // relative to the working directory.
    if (folder.empty()) return std::nullopt;
    return folder;
}

void FileManager::createDirectory(const std::filesystem::path& folder) { std::filesystem::create_directories(folder); }

void FileManager::write(const std::filesystem::path& file, std::string_view bytes) {
    platform::AtomicFileWriter::replace(file, bytes);
}

std::optional<std::string> FileManager::contents(const std::filesystem::path& file) const {
    // Binary mode keeps the bytes as written, without newline translation. An empty file gives an
    // empty string, not none.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return std::nullopt;
    return text;
}

void FileManager::removeItem(const std::filesystem::path& file) {
    std::error_code error;
    // The library returns false with no error for a missing file; that case is made an error here,
    // so it throws too.
    if (!std::filesystem::remove(file, error) && !error) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (error) throw std::filesystem::filesystem_error("remove", file, error);
}

std::shared_ptr<FileManager> FileManager::defaultManager() {
    static const auto manager = std::make_shared<FileManager>();
    return manager;
}

}  // namespace unaflow
