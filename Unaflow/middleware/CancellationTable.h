#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "UnaflowCore/store/AnyHashable.h"

namespace unaflow {

// The effects a middleware runs, keyed by cancellation identifier, each with the handle that stops it.
// Every start gets a token of its own, and whatever the start left running (a delivery, a task's end)
// refers to its entry by key *and* token: an identifier is free again as soon as its effect is
// cancelled, so by the time a late completion arrives the key may hold a newer start, and that entry
// must stay. Only cancellation (take, takeAll) removes an entry by key alone.
//
// A sealed entry is one whose outcome is being reported: it can no longer be cancelled, only removed
// by its own start.
//
// Every member is thread-safe. Handles come out of the table by value, so that cancelling or dropping
// them happens outside the table's lock.
template <class Handle>
class CancellationTable {
public:
    using Token = std::uint64_t;

    // Stores makeHandle(token) under `key` unless the key is taken, and answers the new start's
    // token; answers nothing, without calling makeHandle, when it is taken. makeHandle runs under the
    // table's lock, so whatever it starts finds its entry once it asks; it must not use the table.
    template <class MakeHandle>
    std::optional<Token> insertIfAbsent(const AnyHashable& key, MakeHandle&& makeHandle) {
        std::lock_guard lock(mutex_);
        if (entries_.contains(key)) return std::nullopt;
        const Token token = ++lastToken_;
        entries_.emplace(key, Entry{token, std::forward<MakeHandle>(makeHandle)(token), false});
        return token;
    }

    // Whether `key` still holds the start `token`.
    bool holds(const AnyHashable& key, Token token) const {
        std::lock_guard lock(mutex_);
        const auto entry = entries_.find(key);
        return entry != entries_.end() && entry->second.token == token;
    }

    bool contains(const AnyHashable& key) const {
        std::lock_guard lock(mutex_);
        return entries_.contains(key);
    }

    // Removes the entry of `key` only when it belongs to the start `token`, and hands back its handle.
    std::optional<Handle> remove(const AnyHashable& key, Token token) {
        std::lock_guard lock(mutex_);
        const auto entry = entries_.find(key);
        if (entry == entries_.end() || entry->second.token != token) return std::nullopt;
        return extractLocked(entry);
    }

    // Cancellation: removes the entry of `key`, whichever start it belongs to, unless it is sealed,
    // and hands back its handle.
    std::optional<Handle> take(const AnyHashable& key) {
        std::lock_guard lock(mutex_);
        const auto entry = entries_.find(key);
        if (entry == entries_.end() || entry->second.sealed) return std::nullopt;
        return extractLocked(entry);
    }

    // Cancellation of everything: removes every entry that is not sealed and hands back the handles.
    std::vector<Handle> takeAll() {
        std::lock_guard lock(mutex_);
        std::vector<Handle> handles;
        for (auto entry = entries_.begin(); entry != entries_.end();) {
            if (entry->second.sealed) {
                ++entry;
                continue;
            }
            handles.push_back(std::move(entry->second.handle));
            entry = entries_.erase(entry);
        }
        return handles;
    }

    // Seals the entry of the start `token`, so that take() and takeAll() leave it alone; answers
    // false when `key` no longer holds that start (it was cancelled).
    bool seal(const AnyHashable& key, Token token) {
        std::lock_guard lock(mutex_);
        const auto entry = entries_.find(key);
        if (entry == entries_.end() || entry->second.token != token) return false;
        entry->second.sealed = true;
        return true;
    }

    // A copy of the handle stored under `key`, for handles that share what they stand for.
    std::optional<Handle> find(const AnyHashable& key) const {
        std::lock_guard lock(mutex_);
        const auto entry = entries_.find(key);
        if (entry == entries_.end()) return std::nullopt;
        return entry->second.handle;
    }

    // The identifiers present now, in no particular order.
    std::vector<AnyHashable> keys() const {
        std::lock_guard lock(mutex_);
        std::vector<AnyHashable> found;
        found.reserve(entries_.size());
        for (const auto& [key, entry] : entries_) found.push_back(key);
        return found;
    }

private:
    struct Entry {
        Token token;
        Handle handle;
        bool sealed;
    };
    using Entries = std::unordered_map<AnyHashable, Entry>;

    Handle extractLocked(typename Entries::iterator entry) {
        Handle handle = std::move(entry->second.handle);
        entries_.erase(entry);
        return handle;
    }

    mutable std::mutex mutex_;
    Entries entries_;      // under mutex_
    Token lastToken_ = 0;  // under mutex_
};

}  // namespace unaflow
