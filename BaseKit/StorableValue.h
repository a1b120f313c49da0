#pragma once

#include <concepts>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "BaseKit/Bytes.h"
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

// Where StorableValue keeps bytes it could not read before it writes over them: "<key>.unreadable",
// then "<key>.unreadable.2", "<key>.unreadable.3" and so on (the first name free or already holding
// the same bytes). A later version that can read them finds them there.
inline std::string keptAsideKey(const std::string& key, int number) {
    return number <= 1 ? key + ".unreadable" : key + ".unreadable." + std::to_string(number);
}
inline constexpr int maxKeptAsideCopies = 16;

// Copies `bytes` to the first free kept-aside name of `key` and reads it back. True once the copy
// is known to be stored; false (nothing to rely on) when the storage cannot take or confirm it.
inline bool keepAside(SafetyStorage& storage, const std::string& key, const Bytes& bytes) {
    try {
        for (int number = 1; number <= maxKeptAsideCopies; ++number) {
            const std::string aside = keptAsideKey(key, number);
            const auto existing = storage.loadData(aside);
            if (existing && *existing == bytes) return true;
            if (existing) continue;
            storage.saveData(bytes, aside);
            const auto stored = storage.loadData(aside);
            return stored && *stored == bytes;
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
    return false;
}

// One value kept in a SafetyStorage under a key: loaded once when constructed, held in memory, and
// written back on every change (as a snapshot the storage may encode later, on its own thread). Reads
// never touch the storage. Copies share the storage object but each keeps its own in-memory value.
//
// What construction does with the storage's answer:
//   - a value that decodes: it becomes the value and is stored again;
//   - nothing under the key: the default becomes the value and is stored;
//   - the storage is unavailable, or the stored bytes do not decode: the default is used in memory
//     only and the stored bytes are left alone (loadStatus() tells the owner which case happened).
// Bytes that failed to load are never written over before they are kept aside: the first write
// after such a load copies them to keptAsideKey(key, n) and reads the copy back (for an unavailable
// storage it first reads them again; still unavailable: the write stays in memory, and the next
// one tries again). A storage that cannot take the copy keeps the old bytes and the write stays in
// memory. So a locked keyring or a newer version's format never costs the user the data, not even
// after the first change. Copies share that state: the bytes are kept aside once.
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
        std::optional<Bytes> bytes;
        try {
            if (this->storage.wrappedValue) bytes = this->storage.wrappedValue->loadData(this->key);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            loadStatus_ = LoadStatus::failed;
            unread_ = std::make_shared<Unread>();
            return;
        }
        if (bytes) {
            try {
                loaded = JSONDecoder().decode<T>(*bytes);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                loadStatus_ = LoadStatus::failed;
                unread_ = std::make_shared<Unread>();
                unread_->bytes = std::move(bytes);
                return;
            }
        }
        loadStatus_ = loaded ? LoadStatus::loaded : LoadStatus::absent;
        write(loaded ? std::move(*loaded) : this->defaultValue);
    }

    template <RawRepresentableKey K>
    StorableValue(const K& key, T defaultValue, std::shared_ptr<SafetyStorage> storage)
        : StorableValue(rawKey(key), std::move(defaultValue), std::move(storage)) {}

    const T& wrappedValue() const { return inMemoryValue_; }
    void setWrappedValue(T value) { write(std::move(value)); }
    // Replaces the value in memory without saving it: for bookkeeping not worth a write of its own,
    // which the next write carries along.
    void setWithoutSaving(T value) { inMemoryValue_ = std::move(value); }

    // Changes the value in place: `change` works on a copy, which is written once when it returns.
    template <class Change>
    void mutate(Change&& change) {
        T copy = inMemoryValue_;
        std::forward<Change>(change)(copy);
        write(std::move(copy));
    }

    const T& inMemoryValue() const { return inMemoryValue_; }
    LoadStatus loadStatus() const { return loadStatus_; }
    // Whether writes reach the storage: false while bytes that failed to load wait to be kept aside.
    bool writesReachStorage() const {
        if (!unread_) return true;
        const std::lock_guard lock(unread_->mutex);
        return unread_->keptAside;
    }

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

    // Bytes of the key that failed to load, shared by the copies of one loaded value.
    struct Unread {
        std::mutex mutex;
        std::optional<Bytes> bytes;  // nothing: the storage could not answer, so they are unknown
        bool keptAside = false;
    };

    // Whether the storage's bytes under the key may be written over now.
    bool unreadBytesAreSafe() {
        if (!unread_) return true;
        const std::lock_guard lock(unread_->mutex);
        if (unread_->keptAside) return true;
        auto& stored = *storage.wrappedValue;
        if (!unread_->bytes) {
            try {
                unread_->bytes = stored.loadData(key);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                return false;  // still unavailable: whatever is stored stays
            }
            if (!unread_->bytes) {  // nothing was stored after all
                unread_->keptAside = true;
                return true;
            }
        }
        unread_->keptAside = keepAside(stored, key, *unread_->bytes);
        if (unread_->keptAside) unread_->bytes.reset();
        return unread_->keptAside;
    }

    void write(T value) {
        inMemoryValue_ = std::move(value);
        if (!storage.wrappedValue || !unreadBytesAreSafe()) return;
        try {
            // A snapshot: a storage with a writer thread encodes it there, off the caller's lock.
            if (storage.wrappedValue) storage.wrappedValue->saveSnapshot(inMemoryValue_, key);
        } catch (...) {
            // The in-memory value stands; the next successful write brings the store up to date.
        }
    }

    T inMemoryValue_;
    LoadStatus loadStatus_ = LoadStatus::absent;
    std::shared_ptr<Unread> unread_;
};

}  // namespace basekit
