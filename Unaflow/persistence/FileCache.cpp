/*
 * Covers what needs no value type: making a cache, locating and removing its file, and reporting a
 * failed save.
 */
#include "Unaflow/persistence/FileCache.h"

#include <algorithm>
#include <iostream>

#include "UnaflowCore/runtime/GlobalQueue.h"

namespace unaflow {

namespace detail {

void printFileCacheFailure(const std::string& key, const std::exception& error) {
    std::string line = "FileCache \"" + key + "\": " + error.what();
    // Line breaks in the key or the error text become spaces, so one failure stays one line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cout << line << std::endl;
}

}  // namespace detail

FileCache::FileCache(std::string key) : FileCache(std::move(key), FileManager::defaultManager()) {}

// The queue's label reads the member because the parameter is already moved from, so key must stay
// declared before queue.
FileCache::FileCache(std::string key, std::shared_ptr<FileManager> fileManager, std::string directoryName)
    : fileManager(std::move(fileManager)),
      directoryName(std::move(directoryName)),
      key(std::move(key)),
      queue(DispatchQueue::concurrent(this->key, globalPool())) {}

// Built anew on each call, so a later change of key or directoryName takes effect.
std::optional<std::filesystem::path> FileCache::fileURL() const {
    auto documents = fileManager->documentsDirectory();
    if (!documents) return std::nullopt;
    return *documents / directoryName / key;
}

void FileCache::remove() const {
    const auto location = fileURL();
    if (!location) return;
    try {
        fileManager->removeItem(*location);
    } catch (const std::exception&) {
        // No file to remove is the usual case after a reset; nothing to report either way.
    }
}

}  // namespace unaflow
