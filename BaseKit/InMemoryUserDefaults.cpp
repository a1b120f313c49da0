/*
 * Stores values of three types in one variant map: the last write to a key decides its type, and a
 * getter answers only when that type is the one it asks for. Each method holds the mutex for its
 * whole body and returns copies, so no reference into the map outlives the lock.
 */
#include "BaseKit/InMemoryUserDefaults.h"

namespace basekit {

std::optional<Bytes> InMemoryUserDefaults::data(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    if (const auto* bytes = std::get_if<Bytes>(&entry->second)) return *bytes;
    return std::nullopt;
}

std::optional<std::string> InMemoryUserDefaults::string(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&entry->second)) return *text;
    return std::nullopt;
}

void InMemoryUserDefaults::setData(const Bytes& data, const std::string& key) {
    const std::lock_guard lock(mutex_);
    entries_[key] = data;
}

void InMemoryUserDefaults::setString(const std::string& text, const std::string& key) {
    const std::lock_guard lock(mutex_);
    // After setBoolean(true, "k") and then setString("x", "k"), boolean("k") gives nothing and
    // string("k") gives "x".
    entries_[key] = text;
}

std::optional<bool> InMemoryUserDefaults::boolean(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) return std::nullopt;
    // A stored false comes back as an optional holding false, distinct from the empty one for a
    // missing key.
    if (const auto* value = std::get_if<bool>(&entry->second)) return *value;
    return std::nullopt;
}

void InMemoryUserDefaults::setBoolean(bool value, const std::string& key) {
    const std::lock_guard lock(mutex_);
    entries_[key] = value;
}

void InMemoryUserDefaults::removeObject(const std::string& key) {
    const std::lock_guard lock(mutex_);
    entries_.erase(key);
}

bool InMemoryUserDefaults::contains(const std::string& key) const {
    const std::lock_guard lock(mutex_);
    return entries_.contains(key);
}

}  // namespace basekit
