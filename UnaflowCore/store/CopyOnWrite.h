#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace unaflow {

// A large value inside state (a dictionary of thousands of plugins, a long ordered set) that copies
// in O(1): copies share one buffer, and the first write through a copy that shares it copies the
// buffer once. So copying a whole state for a snapshot costs the number of its members, not the size
// of its collections.
//
//     CopyOnWrite<std::unordered_map<Plugin::Id, Plugin>> plugins;
//     plugins->size();                      // read
//     plugins.mutate()[id] = plugin;        // write (unshares first)
//
// A reference returned by mutate() is valid until this value is copied or assigned; do not keep it.
// Thread safety is that of a value: several threads may read copies of one buffer at once, and each
// writes only through its own copy.
template <class T>
class CopyOnWrite {
public:
    CopyOnWrite() : buffer_(emptyBuffer()) {}
    CopyOnWrite(T value) : buffer_(std::make_shared<T>(std::move(value))) {}  // NOLINT(google-explicit-constructor)

    const T& get() const { return *buffer_; }
    const T& operator*() const { return *buffer_; }
    const T* operator->() const { return buffer_.get(); }

    // The value for writing, copied first when another copy shares it.
    T& mutate() {
        if (buffer_.use_count() != 1) {
            buffer_ = std::make_shared<T>(std::as_const(*buffer_));
        } else {
            // The last other owner released its reference with a release decrement; pair it so that
            // its reads happen before our writes.
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *buffer_;
    }

    // Calls `change` with the value for writing and returns what it returns.
    template <class F>
    decltype(auto) update(F&& change) {
        return std::forward<F>(change)(mutate());
    }

    // True when both copies still share one buffer (no write has separated them).
    bool sharesBufferWith(const CopyOnWrite& other) const { return buffer_ == other.buffer_; }

    friend bool operator==(const CopyOnWrite& a, const CopyOnWrite& b) {
        return a.buffer_ == b.buffer_ || *a.buffer_ == *b.buffer_;
    }

private:
    // Default values share one empty buffer, so an initial state allocates nothing per collection.
    static const std::shared_ptr<T>& emptyBuffer() {
        static const std::shared_ptr<T> empty = std::make_shared<T>();
        return empty;
    }

    std::shared_ptr<T> buffer_;
};

}  // namespace unaflow
