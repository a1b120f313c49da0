#pragma once

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "Unaflow/persistence/FileManager.h"
#include "UnaflowCore/runtime/DispatchQueue.h"

namespace unaflow {

namespace detail {

// One line on standard output for a save that failed.
void printFileCacheFailure(const std::string& key, const std::exception& error);

}  // namespace detail

// The storage of persisted values that ships with the framework: the JSON text of the value in
// <Documents>/<directoryName>/<key> ("StateData" unless given; no extension is added).
//
// save() returns at once: encoding and writing happen in a barrier block on the cache's own
// concurrent queue (labelled with the key, on globalPool()), so two writes of one cache never overlap
// and run in the order they were asked for. The file is replaced atomically. A value that cannot be
// encoded is dropped silently; a folder or write failure prints one line and is not retried. load()
// and remove() run on the caller's thread, so they may overtake a write still waiting on the queue.
// Copies share the queue; two caches made separately for one key do not order their writes.
struct FileCache {
    std::shared_ptr<FileManager> fileManager;
    std::string directoryName;
    std::string key;
    std::shared_ptr<DispatchQueue> queue;

    explicit FileCache(std::string key);
    FileCache(std::string key, std::shared_ptr<FileManager> fileManager, std::string directoryName = "StateData");

    // <Documents>/<directoryName>/<key>; none without a Documents folder.
    std::optional<std::filesystem::path> fileURL() const;

    template <class T>
    void save(const T& value) const {
        queue->asyncBarrier([value, manager = fileManager, location = fileURL(), key = key] {
            std::string text;
            try {
                text = nlohmann::json(value).dump();
            } catch (const std::exception&) {
                return;
            }
            if (!location) return;
            try {
                manager->createDirectory(location->parent_path());
                manager->write(*location, text);
            } catch (const std::exception& error) {
                detail::printFileCacheFailure(key, error);
            }
        });
    }

    template <class T>
    std::optional<T> load() const {
        const auto location = fileURL();
        if (!location) return std::nullopt;
        const auto text = fileManager->contents(*location);
        if (!text) return std::nullopt;
        try {
            return nlohmann::json::parse(*text).template get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    void remove() const;
};

}  // namespace unaflow
