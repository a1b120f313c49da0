/*
 * Keeps texts and byte buffers in one map behind one mutex, so a key names a single entry and
 * saving it in either form replaces the other. Loads, saves and removals lock, then check
 * availability, then touch the map, so a refused call changes neither the entries nor the write
 * count. The remaining public methods skip that check, which lets a test inspect the storage while
 * it is unavailable.
 */
#include "BaseKit/InMemorySafetyStorage.h"

#include "BaseKit/StorageUnavailableError.h"

namespace basekit {

// Reads available_ without locking, so the caller must already hold mutex_; a std::mutex must not
// be locked again by the thread that owns it.
void InMemorySafetyStorage::checkAvailable() const {
    if (!available_) throw StorageUnavailableError("the in-memory storage was made unavailable");
}

void InMemorySafetyStorage::remove(const std::string& key) {
    const std::lock_guard lock(mutex_);
    checkAvailable();
    entries_.erase(key);
    // Counts the call even when the key was absent and nothing was erased.
    ++writeCount_;
}

void InMemorySafetyStorage::saveString(const std::optional<std::string>& value, const std::string& key) {
    const std::lock_guard lock(mutex_);
    checkAvailable();
    if (value) entries_[key] = *value;
    else entries_.erase(key);
    ++writeCount_;
}

std::optional<std::string> InMemorySafetyStorage::loadString(const std::string& key) {
    const std::lock_guard lock(mutex_);
    checkAvailable();
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    // An entry saved as bytes holds the other alternative and reads as nothing here; it is not
    // converted.
    if (const auto* text = std::get_if<std::string>(&entry->second)) return *text;
    return std::nullopt;
}

void InMemorySafetyStorage::saveData(const Bytes& data, const std::string& key) {
    const std::lock_guard lock(mutex_);
    checkAvailable();
    entries_[key] = data;
    ++writeCount_;
}

std::optional<Bytes> InMemorySafetyStorage::loadData(const std::string& key) {
    const std::lock_guard lock(mutex_);
    checkAvailable();
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    if (const auto* bytes = std::get_if<Bytes>(&entry->second)) return *bytes;
    return std::nullopt;
}

void InMemorySafetyStorage::setAvailable(bool available) {
    const std::lock_guard lock(mutex_);
    available_ = available;
}

bool InMemorySafetyStorage::contains(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    return entries_.contains(key);
}

int InMemorySafetyStorage::writeCount() const {
    const std::lock_guard lock(mutex_);
    return writeCount_;
}

}  // namespace basekit
