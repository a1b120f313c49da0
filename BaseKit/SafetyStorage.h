#pragma once

#include <functional>
#include <optional>
#include <string>

#include "BaseKit/Bytes.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONEncoder.h"

namespace basekit {

// A string-keyed store of values (user defaults, the keychain). Values are kept as JSON bytes; texts
// can also be kept as text entries, which are a different kind of entry: `load` does not see a text
// entry and `loadString` does not see a byte entry.
//
// Every operation may fail. The answers of `load`/`loadData` keep two cases apart:
//   - nothing stored under the key: an empty optional;
//   - the store could not answer: StorageUnavailableError is thrown.
// A caller must never overwrite stored data on the second one (a locked keyring is not an empty one).
// Implementations may be used from any thread unless they say otherwise.
class SafetyStorage {
public:
    virtual ~SafetyStorage() = default;

    // The value's JSON under `key`. Throws EncodingError (nothing stored) or the store's error.
    template <Encodable T>
    void save(const T& value, const std::string& key) {
        saveData(JSONEncoder::encode(value), key);
    }

    // Saves a copy of `value` as save() does, but the storage encodes it when it writes it: one with
    // a writer thread encodes there, so a caller holding a lock never waits for the encoding of a large
    // value, and a copy that a newer save of the key replaces before it is written is never encoded.
    // The copy is read on that thread: `value` must own what it holds, or share it immutably (as the
    // copy-on-write collections of the state do). An encoding failure there stores nothing.
    template <Encodable T>
    void saveSnapshot(T value, const std::string& key) {
        saveEncoded([snapshot = std::move(value)] { return JSONEncoder::encode(snapshot); }, key);
    }

    // What saveSnapshot hands over; by default encoded and saved at once.
    virtual void saveEncoded(std::function<Bytes()> encode, const std::string& key) { saveData(encode(), key); }

    // The value under `key` decoded as T; nothing when there is no byte entry. Throws the store's
    // error (StorageUnavailableError) or a DecodingError for bytes that do not decode as T.
    template <class T>
    std::optional<T> load(const std::string& key) {
        const auto bytes = loadData(key);
        if (!bytes) return std::nullopt;
        return JSONDecoder().decode<T>(*bytes);
    }

    virtual void remove(const std::string& key) = 0;
    // A present text is kept as a text entry; an absent one removes the key.
    virtual void saveString(const std::optional<std::string>& value, const std::string& key) = 0;
    // The text entry under `key`; nothing when there is none or the entry is of another kind.
    virtual std::optional<std::string> loadString(const std::string& key) = 0;

    virtual void saveData(const Bytes& data, const std::string& key) = 0;
    // The byte entry under `key`; nothing when there is none or the entry is of another kind.
    virtual std::optional<Bytes> loadData(const std::string& key) = 0;
};

}  // namespace basekit
