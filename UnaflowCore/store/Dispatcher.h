#pragma once

#include <mutex>
#include <memory>
#include <utility>

#include "UnaflowCore/store/Store.h"

namespace unaflow {

namespace detail {

// The cell that holds a store's current snapshot; shared by the store and its dispatchers so that a
// snapshot stays readable after the store is gone.
// (A mutex rather than std::atomic<std::shared_ptr>: as fast for one pointer copy, and understood
// by the thread sanitizer.)
template <class State>
class StateCell {
public:
    explicit StateCell(std::shared_ptr<const State> initial) : current_(std::move(initial)) {}

    std::shared_ptr<const State> load() const {
        std::lock_guard lock(mutex_);
        return current_;
    }
    void store(std::shared_ptr<const State> next) {
        std::lock_guard lock(mutex_);
        current_.swap(next);
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const State> current_;
};

}  // namespace detail

// The handle through which middlewares reach their store. It does not keep the store alive (the
// store owns its middlewares, so a strong reference would be a cycle): once the store is gone,
// dispatch() does nothing and state() keeps answering the last state.
template <class State>
class Dispatcher final : public Store<State> {
public:
    Dispatcher(std::weak_ptr<Store<State>> target, std::shared_ptr<const detail::StateCell<State>> cell)
        : target_(std::move(target)), cell_(std::move(cell)) {}

    std::shared_ptr<const State> state() const override { return cell_->load(); }

    void dispatchAction(AnyAction action, ActionPriority priority, SourcePos position) override {
        if (auto target = target_.lock()) target->dispatchAction(std::move(action), priority, std::move(position));
    }

    // True while the store exists.
    bool isConnected() const { return !target_.expired(); }

private:
    std::weak_ptr<Store<State>> target_;
    std::shared_ptr<const detail::StateCell<State>> cell_;
};

}  // namespace unaflow
