#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "Unaflow/persistence/CacheSource.h"
#include "Unaflow/persistence/Debouncer.h"
#include "Unaflow/persistence/FileCache.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/runtime/GlobalQueue.h"
#include "UnaflowCore/store/Reducing.h"
#include "UnaflowCore/store/WrappedReducer.h"

namespace unaflow {

namespace detail {
template <class>
inline constexpr bool dependentFalse = false;
}  // namespace detail

// One persisted value: loaded once from `Storage` under `key` when it is made (the default when the
// storage has none, or none that decodes), kept in memory, and saved `intervalToSync` seconds after
// the last change, so a burst of changes costs one write.
//
// Every change (setWrappedValue, modify, setReducer with a value of type V, reset) goes through one
// step: the value is replaced, the first change makes the debouncer (on globalQueue(), with the
// interval as it is then) and its saving callback, and the debouncer receives the value. Copies made
// after the first change share the debouncer; a save still pending when the last of them goes is
// dropped. `key` and `defaultValue` may be changed afterwards; the storage keeps the key it was
// made with.
//
// When V is itself a state part, a Cached stands in the state for it: actions reach the value through
// reducer()/setReducer() (WrappedReducer), and every reduction is saved the same way.
template <class V, CacheSource Storage = FileCache>
class Cached {
public:
    std::string key;
    V defaultValue;
    double intervalToSync;

    // There is no value to start from without a key and a default: this constructor exists only to
    // say so at compile time.
    template <class Missing = void>
    Cached() {
        static_assert(detail::dependentFalse<Missing>, "use Cached(key, defaultValue, intervalToSync, storage)");
    }

    Cached(std::string key, V defaultValue, double intervalToSync, Storage storage)
        : key(std::move(key)),
          defaultValue(std::move(defaultValue)),
          intervalToSync(intervalToSync),
          storage_(std::move(storage)),
          inMemoryValue_(storage_.template load<V>().value_or(this->defaultValue)) {}

    Cached(std::string key, V defaultValue, double intervalToSync)
        requires std::same_as<Storage, FileCache>
        : Cached(key, std::move(defaultValue), intervalToSync, FileCache(key)) {}

    const V& wrappedValue() const { return inMemoryValue_; }
    void setWrappedValue(V value) { change(std::move(value)); }

    // Changes the value in place: `edit` gets a copy, and the result is one change.
    template <class F>
        requires std::invocable<F&, V&>
    void modify(F edit) {
        V value = inMemoryValue_;
        edit(value);
        change(std::move(value));
    }

    // Removes the stored value at once, then changes to the default (which is saved after the
    // interval, so the storage holds the default again).
    void reset() {
        storage_.remove();
        change(defaultValue);
    }

    V reducer() const
        requires Reducing<V>
    {
        return inMemoryValue_;
    }

    // A part of another type is dropped: nothing changes and nothing is saved.
    template <Reducing P>
    void setReducer(P part)
        requires Reducing<V>
    {
        if constexpr (std::same_as<P, V>) change(std::move(part));
    }

    void reduce(const AnyAction& action)
        requires Reducing<V>
    {
        reduceWrapped(*this, action);
    }

    // The storage and the debouncer take no part.
    friend bool operator==(const Cached& a, const Cached& b)
        requires std::equality_comparable<V>
    {
        return a.defaultValue == b.defaultValue && a.key == b.key && a.intervalToSync == b.intervalToSync &&
               a.inMemoryValue_ == b.inMemoryValue_;
    }

private:
    void change(V value) {
        inMemoryValue_ = std::move(value);
        if (!debouncer_) {
            debouncer_ = std::make_shared<Debouncer<V>>(globalQueue(), intervalToSync);
            debouncer_->addCallback([storage = storage_](const V& saved) { storage.save(saved); });
        }
        debouncer_->receive(inMemoryValue_);
    }

    Storage storage_;
    V inMemoryValue_;
    std::shared_ptr<Debouncer<V>> debouncer_;
};

}  // namespace unaflow
