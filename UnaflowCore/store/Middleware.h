#pragma once

#include <mutex>
#include <memory>
#include <utility>

#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/store/MiddlewareStatus.h"
#include "UnaflowCore/store/Store.h"

namespace unaflow {

// A participant of a store that reacts to actions (ReducibleMiddleware) or to state changes
// (ObservableMiddleware) and does the work reducers must not do: network, storage, timers.
//
// It owns a serial queue (labelled with its type name by its registration); the store calls it only
// through blocks on that queue, so a middleware's own fields need no lock if it touches them only
// there, and it starts and cancels its effects there. It holds the store as a Dispatcher, which
// does not keep the store alive. Middlewares are always owned by shared_ptr (blocks hold them weakly).
//
// status() is asked under the store's lock, with the new state, for each reduced action that the
// middleware would be handed (an action type it takes, a change of its scope): it must be quick and
// must not block. cancel() answers whether something ran under the identifier and was
// cancelled; this base runs nothing, so it answers false and cancelAll() does nothing.
template <class State>
class Middleware : public std::enable_shared_from_this<Middleware<State>> {
public:
    using StateType = State;

    Middleware(std::shared_ptr<Store<State>> store, std::shared_ptr<DispatchQueue> queue)
        : store_(std::move(store)), queue_(std::move(queue)) {}
    virtual ~Middleware() = default;

    Middleware(const Middleware&) = delete;
    Middleware& operator=(const Middleware&) = delete;

    std::shared_ptr<Store<State>> store() const {
        std::lock_guard lock(mutex_);
        return store_;
    }
    void setStore(std::shared_ptr<Store<State>> store) {
        std::lock_guard lock(mutex_);
        store_.swap(store);
    }

    std::shared_ptr<DispatchQueue> queue() const {
        std::lock_guard lock(mutex_);
        return queue_;
    }
    void setQueue(std::shared_ptr<DispatchQueue> queue) {
        std::lock_guard lock(mutex_);
        queue_.swap(queue);
    }

    virtual MiddlewareStatus status(const State&) const { return MiddlewareStatus::active; }
    virtual bool cancel(const AnyHashable&) { return false; }
    virtual void cancelAll() {}

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Store<State>> store_;
    std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace unaflow
