#pragma once

#include <concepts>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "BaseKit/EquatableNoop.h"
#include "BaseKit/SafetyStorage.h"

namespace basekit {

// A key given as a string-backed enumeration case: anything with a text `rawValue`, as a member or
// through a `rawValue(key)` function found by argument-dependent lookup.
template <class K>
concept RawRepresentableKey = requires(const K& key) {
    { rawValue(key) } -> std::convertible_to<std::string_view>;
} || requires(const K& key) {
    { key.rawValue } -> std::convertible_to<std::string_view>;
};

// One value kept in a SafetyStorage under a key: loaded once when constructed, held in memory, and
// written back on every change (as a snapshot the storage may encode later, on its own thread). Reads never touch the storage. Copies share the storage object but
// each keeps its own in-memory value.
//
// What construction does with the storage's answer:
//   - a value that decodes: it becomes the value and is stored again;
//   - nothing under the key: the default becomes the value and is stored;
//   - the storage is unavailable, or the stored bytes do not decode: the default is used in memory
//     only and the stored bytes are left alone, so a locked keyring or an older format never costs
//     the user the data (loadStatus() tells the owner which case happened).
// Save failures are ignored: the in-memory value changes regardless.
template <class T>
    requires Encodable<T>
class StorableValue {
public:
    enum class LoadStatus {
        loaded,  // a stored value was read
        absent,  // nothing was stored under the key
        failed,  // the storage could not answer or the bytes did not decode; nothing was written
    };

    T defaultValue;
    std::string key;
    EquatableNoop<std::shared_ptr<SafetyStorage>> storage;

    StorableValue(std::string key, T defaultValue, std::shared_ptr<SafetyStorage> storage)
        : defaultValue(std::move(defaultValue)), key(std::move(key)), storage(std::move(storage)),
          inMemoryValue_(this->defaultValue) {
        std::optional<T> loaded;
        try {
            if (this->storage.wrappedValue) loaded = this->storage.wrappedValue->template load<T>(this->key);
            loadStatus_ = loaded ? LoadStatus::loaded : LoadStatus::absent;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            loadStatus_ = LoadStatus::failed;
        }
        if (loadStatus_ == LoadStatus::failed) return;
        write(loaded ? std::move(*loaded) : this->defaultValue);
    }

    template <RawRepresentableKey K>
    StorableValue(const K& key, T defaultValue, std::shared_ptr<SafetyStorage> storage)
        : StorableValue(rawKey(key), std::move(defaultValue), std::move(storage)) {}

    const T& wrappedValue() const { return inMemoryValue_; }
    void setWrappedValue(T value) { write(std::move(value)); }

    // Changes the value in place: `change` works on a copy, which is written once when it returns.
    template <class Change>
    void mutate(Change&& change) {
        T copy = inMemoryValue_;
        std::forward<Change>(change)(copy);
        write(std::move(copy));
    }

    const T& inMemoryValue() const { return inMemoryValue_; }
    LoadStatus loadStatus() const { return loadStatus_; }

    bool operator==(const StorableValue& other) const
        requires std::equality_comparable<T>
    {
        return defaultValue == other.defaultValue && key == other.key && inMemoryValue_ == other.inMemoryValue_;
    }

private:
    template <class K>
    static std::string rawKey(const K& key) {
        if constexpr (requires { rawValue(key); }) return std::string(rawValue(key));
        else return std::string(key.rawValue);
    }

    void write(T value) {
        inMemoryValue_ = std::move(value);
        try {
            // A snapshot: a storage with a writer thread encodes it there, off the caller's lock.
            if (storage.wrappedValue) storage.wrappedValue->saveSnapshot(inMemoryValue_, key);
        } catch (...) {
            // The in-memory value stands; the next successful write brings the store up to date.
        }
    }

    T inMemoryValue_;
    LoadStatus loadStatus_ = LoadStatus::absent;
};

}  // namespace basekit
