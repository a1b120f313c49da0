#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Sink.h"

namespace unaflow {

namespace detail {

// The one result of a future publisher and the subscribers waiting for it.
template <class T, class E>
class FutureState : public std::enable_shared_from_this<FutureState<T, E>> {
public:
    using SinkPtr = std::shared_ptr<Sink<T, E>>;

    // Only the first outcome counts; later ones are ignored.
    void resolve(std::optional<T> value, std::optional<E> error) {
        std::map<std::uint64_t, SinkPtr> waiting;
        {
            std::lock_guard lock(mutex_);
            if (resolved_) return;
            resolved_ = true;
            value_ = std::move(value);
            error_ = std::move(error);
            waiting.swap(waiting_);
        }
        // Read without the lock: once resolved, the result never changes.
        for (auto& [id, sink] : waiting) deliver(*sink);
    }

    Cancellable subscribe(SinkPtr sink) {
        std::uint64_t id = 0;
        bool late = false;
        {
            std::lock_guard lock(mutex_);
            late = resolved_;
            if (!late) {
                id = nextId_++;
                waiting_.emplace(id, sink);
            }
        }
        if (late) {  // a late subscriber gets the result at once, on its own thread
            deliver(*sink);
            return {};
        }
        return Cancellable([state = this->shared_from_this(), id] {
            std::lock_guard lock(state->mutex_);
            state->waiting_.erase(id);
        });
    }

private:
    void deliver(Sink<T, E>& sink) const {
        if (error_) {
            sink.receiveCompletion(*error_);
            return;
        }
        if (value_) sink.receive(*value_);
        sink.receiveCompletion(std::nullopt);
    }

    std::mutex mutex_;
    bool resolved_ = false;
    std::optional<T> value_;
    std::optional<E> error_;
    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, SinkPtr> waiting_;
};

}  // namespace detail

// The producing side of a future publisher: the first succeed() or fail() decides the one result
// every subscriber gets, on the thread that calls it (or, for a later subscriber, on its own).
// Copies share the result; calls after the first are ignored. Safe to call from any thread.
template <class T, class E>
class Promise {
public:
    explicit Promise(std::shared_ptr<detail::FutureState<T, E>> state) : state_(std::move(state)) {}

    void succeed(T value) const { state_->resolve(std::move(value), std::nullopt); }
    void fail(E error) const { state_->resolve(std::nullopt, std::move(error)); }

private:
    std::shared_ptr<detail::FutureState<T, E>> state_;
};

}  // namespace unaflow
