#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "UnaflowCore/ActionGroup.h"
#include "UnaflowCore/ActionLogger.h"
#include "UnaflowCore/Binding.h"
#include "UnaflowCore/DispatchQueue.h"
#include "UnaflowCore/Dispatcher.h"
#include "UnaflowCore/FieldPath.h"
#include "UnaflowCore/Middleware.h"
#include "UnaflowCore/ObservableMiddleware.h"
#include "UnaflowCore/Reducing.h"
#include "UnaflowCore/ReducibleMiddleware.h"
#include "UnaflowCore/StoreRuntime.h"
#include "UnaflowCore/UncaughtError.h"
#include "UnaflowCore/UpdateFormField.h"

namespace unaflow {

namespace detail {

// Which stores the calling thread is reducing right now, so that a dispatch from inside a reduction
// is queued instead of waiting for the lock this very thread holds.
bool isReducingOnThisThread(const void* store) noexcept;

class ReductionMark {
public:
    explicit ReductionMark(const void* store);
    ~ReductionMark();
    ReductionMark(const ReductionMark&) = delete;
    ReductionMark& operator=(const ReductionMark&) = delete;

private:
    const void* store_;
};

// The live store of each root state type, for useStore.
template <class State>
struct StoreRegistry {
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::weak_ptr<Store<State>>& current() {
        static std::weak_ptr<Store<State>> store;
        return store;
    }
};

}  // namespace detail

// The store: holds the state, reduces actions, and hands them on.
//
// Reduction. dispatch() may be called from any thread. It reduces on the calling thread, under the
// store's lock: the state is copied (O(members); collections are CopyOnWrite), every part listed by
// forEachPart reduces the action (reducePart: a field update goes through its path's setter instead
// of its form's reducer), and the result is published as the new snapshot before dispatch returns.
// A group is reduced member by member, each member completely handed on before the next is reduced.
// A dispatch made from inside a reduction on the same thread (a reducer, a custom field setter) is
// queued and reduced by the outermost dispatch after the current action (after the whole group);
// other threads wait for the lock. A reducer that throws leaves the state as it was before that
// action; the error goes to reportUncaughtError and the action is not handed on; nothing is thrown
// out of dispatch.
//
// Hand-offs, all asynchronous and in reduction order, made while still under the lock so that
// concurrent dispatches cannot overtake each other:
//   - every active ReducibleMiddleware gets reduce(action, state after it) on its queue;
//   - every active ObservableMiddleware whose scope changed gets observe(state) on its queue;
//   - the loggers get the action on the store's logging queue (see ActionLogger);
//   - when the state changed, one state-changed notification is posted to the main executor; it is
//     coalesced (while one is pending, further changes post nothing) and delivers the newest state.
//
// state() is readable from any thread at once after create(), before any dispatch.
template <class State>
class EnvironmentStore final : public Store<State>, public std::enable_shared_from_this<EnvironmentStore<State>> {
    struct Private {};

public:
    using StateChanged = std::function<void(const std::shared_ptr<const State>&)>;
    using MiddlewareBuilder = std::function<std::shared_ptr<Middleware<State>>(std::shared_ptr<Store<State>>)>;

    // Ends a state-changed subscription when destroyed or reset (call that on the main thread: after
    // it returns, the callback is not called again).
    class StateSubscription {
    public:
        StateSubscription() = default;
        StateSubscription(std::weak_ptr<EnvironmentStore> store, std::uint64_t id) : store_(std::move(store)), id_(id) {}
        StateSubscription(StateSubscription&& other) noexcept
            : store_(std::move(other.store_)), id_(std::exchange(other.id_, 0)) {}
        StateSubscription& operator=(StateSubscription&& other) noexcept {
            if (this != &other) {
                reset();
                store_ = std::move(other.store_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        ~StateSubscription() { reset(); }

        void reset() {
            if (id_ == 0) return;
            if (auto store = store_.lock()) store->removeListener(id_);
            id_ = 0;
        }

    private:
        std::weak_ptr<EnvironmentStore> store_;
        std::uint64_t id_ = 0;
    };

    // Throws std::invalid_argument when the runtime lacks its main executor or its pool.
    static std::shared_ptr<EnvironmentStore> create(State initial, std::vector<std::shared_ptr<ActionLogger>> loggers,
                                                    StoreRuntime runtime) {
        if (!runtime.main || !runtime.pool) throw std::invalid_argument("A store needs a main executor and a pool");
        auto store = std::make_shared<EnvironmentStore>(Private{}, std::move(initial), std::move(loggers), std::move(runtime));
        store->dispatcher_ = std::make_shared<Dispatcher<State>>(
            std::weak_ptr<Store<State>>(std::static_pointer_cast<Store<State>>(store)), store->cell_);
        {
            std::lock_guard lock(detail::StoreRegistry<State>::mutex());
            detail::StoreRegistry<State>::current() = store->dispatcher_;
        }
        return store;
    }

    EnvironmentStore(Private, State initial, std::vector<std::shared_ptr<ActionLogger>> loggers, StoreRuntime runtime)
        : runtime_(std::move(runtime)),
          cell_(std::make_shared<detail::StateCell<State>>(std::make_shared<const State>(std::move(initial)))),
          loggers_(std::make_shared<const std::vector<std::shared_ptr<ActionLogger>>>(std::move(loggers))),
          loggingQueue_(DispatchQueue::serial("ActionLogger", runtime_.pool, runtime_.timer)) {}

    ~EnvironmentStore() override {
        // Middlewares go first: they may still hold blocks on their queues, which find them gone.
        std::vector<Entry> middlewares;
        {
            std::lock_guard lock(mutex_);
            middlewares.swap(middlewares_);
        }
    }

    std::shared_ptr<const State> state() const override { return cell_->load(); }

    void dispatchAction(AnyAction action, ActionPriority priority, SourcePos position) override {
        if (detail::isReducingOnThisThread(this)) {
            // This thread holds the lock and is inside the drain below: queue for it.
            pending_.push_back(Pending{std::move(action), priority, std::move(position)});
            return;
        }
        std::lock_guard lock(mutex_);
        detail::ReductionMark mark(this);
        pending_.push_back(Pending{std::move(action), priority, std::move(position)});
        try {
            drainLocked();
        } catch (...) {
            // Only a failed hand-off (out of memory) gets here; what is still queued is dropped so the
            // next dispatch starts clean.
            pending_.clear();
            reportUncaughtError("store dispatch", std::current_exception());
        }
    }

    // A function that dispatches `action` each time it is called; it does nothing once the store is gone.
    std::function<void()> bind(AnyAction action, ActionPriority priority = ActionPriority::Default,
                               SourcePos position = SourceLocation::current()) {
        return [weak = this->weak_from_this(), action = std::move(action), priority, position = std::move(position)] {
            if (auto store = weak.lock()) store->dispatchAction(action, priority, position);
        };
    }

    // A two-way binding to one field of the form held in member `form`: reading gives the field of the
    // current state; writing dispatches Actions::UpdateFormField with `path` and the new value.
    template <class F, class V>
    Binding<V> binding(F State::*form, FieldPath<F, V> path, SourcePos position = SourceLocation::current()) {
        auto cell = cell_;
        auto weak = this->weak_from_this();
        return Binding<V>([cell, form, path] { return path.get((*cell->load()).*form); },
                          [weak, path, position](const V& value) {
                              if (auto store = weak.lock()) {
                                  store->dispatchAction(Actions::UpdateFormField<F, V>(path, value), ActionPriority::Default,
                                                        position);
                              }
                          });
    }

    // The store as middlewares hold it (a Dispatcher: no ownership).
    std::shared_ptr<Store<State>> dispatcher() const { return dispatcher_; }

    // A serial queue on the store's pool, for a middleware's registration.
    std::shared_ptr<DispatchQueue> makeSerialQueue(std::string label) const {
        return DispatchQueue::serial(std::move(label), runtime_.pool, runtime_.timer);
    }

    const StoreRuntime& runtime() const { return runtime_; }

    // Attaches a middleware; from then on it receives every action reduced after this call returns.
    // The store owns it from now on. Attaching from inside a reduction takes effect before the next
    // queued action.
    void attach(std::shared_ptr<Middleware<State>> middleware) {
        if (!middleware) return;
        if (detail::isReducingOnThisThread(this)) {
            attachPending_.push_back(std::move(middleware));
            return;
        }
        std::lock_guard lock(mutex_);
        attachLocked(std::move(middleware));
    }

    // Calls `build` with the store (as middlewares hold it) and attaches the middleware it returns.
    // Returns once attached. An exception from `build` reaches the caller and attaches nothing.
    void subscribe(const MiddlewareBuilder& build) { attach(build(dispatcher())); }

    std::size_t middlewareCount() const {
        if (detail::isReducingOnThisThread(this)) return middlewares_.size() + attachPending_.size();
        std::lock_guard lock(mutex_);
        return middlewares_.size();
    }

    // Calls `callback` on the main executor with the newest state after the state changed (coalesced).
    [[nodiscard]] StateSubscription onStateChanged(StateChanged callback) {
        std::lock_guard lock(listenersMutex_);
        const std::uint64_t id = ++lastListenerId_;
        listeners_.push_back(Listener{id, std::make_shared<StateChanged>(std::move(callback))});
        return StateSubscription(this->weak_from_this(), id);
    }

private:
    struct Pending {
        AnyAction action;
        ActionPriority priority;
        SourcePos position;
    };
    struct Entry {
        std::shared_ptr<Middleware<State>> middleware;
        ReducibleMiddleware<State>* reducible = nullptr;
        ObservableMiddleware<State>* observable = nullptr;
        Scope<State> scope;
    };
    struct Listener {
        std::uint64_t id;
        std::shared_ptr<StateChanged> callback;
    };

    void attachLocked(std::shared_ptr<Middleware<State>> middleware) {
        Entry entry;
        entry.reducible = dynamic_cast<ReducibleMiddleware<State>*>(middleware.get());
        entry.observable = dynamic_cast<ObservableMiddleware<State>*>(middleware.get());
        if (entry.observable) entry.scope = entry.observable->scope();
        entry.middleware = std::move(middleware);
        middlewares_.push_back(std::move(entry));
    }

    void drainLocked() {
        while (!pending_.empty()) {
            for (auto& middleware : attachPending_) attachLocked(std::move(middleware));
            attachPending_.clear();

            Pending next = std::move(pending_.front());
            pending_.pop_front();
            if (const auto* group = next.action.template as<ActionGroup>()) {
                const auto& members = group->members();
                for (auto member = members.rbegin(); member != members.rend(); ++member) {
                    pending_.push_front(Pending{member->action, next.priority, member->position});
                }
                continue;
            }
            reduceOneLocked(next);
        }
        for (auto& middleware : attachPending_) attachLocked(std::move(middleware));
        attachPending_.clear();
    }

    void reduceOneLocked(const Pending& pending) {
        const std::shared_ptr<const State> before = cell_->load();
        std::shared_ptr<const State> after;
        try {
            auto next = std::make_shared<State>(*before);
            reduceState(*next, pending.action);
            if (*next == *before) after = before;
            else after = std::move(next);
        } catch (...) {
            reportUncaughtError("reduction of " + pending.action.typeName(), std::current_exception());
            return;
        }
        if (after != before) cell_->store(after);
        handOffLocked(pending, before, after);
    }

    void handOffLocked(const Pending& pending, const std::shared_ptr<const State>& before,
                       const std::shared_ptr<const State>& after) {
        for (const Entry& entry : middlewares_) {
            if (!entry.reducible && !entry.observable) continue;
            bool active = false;
            bool scopeChanged = false;
            try {
                active = entry.middleware->status(*after) == MiddlewareStatus::active;
                scopeChanged = entry.observable && before != after && entry.scope.changed(*before, *after);
            } catch (...) {
                reportUncaughtError("middleware status or scope", std::current_exception());
                continue;
            }
            if (!active) continue;
            auto queue = entry.middleware->queue();
            if (!queue) continue;
            std::weak_ptr<Middleware<State>> weak = entry.middleware;
            if (entry.reducible) {
                queue->async([weak, reducible = entry.reducible, action = pending.action, after] {
                    if (auto alive = weak.lock()) reducible->reduce(action, *after);
                });
            }
            if (scopeChanged) {
                queue->async([weak, observable = entry.observable, after] {
                    if (auto alive = weak.lock()) observable->observe(*after);
                });
            }
        }

        if (!loggers_->empty()) {
            loggingQueue_->async(
                [loggers = loggers_, logged = LoggingAction{pending.action, pending.priority, pending.position}] {
                    logToAll(*loggers, logged);
                });
        }

        if (before != after && !notificationPending_.exchange(true, std::memory_order_acq_rel)) {
            runtime_.main->post([weak = this->weak_from_this()] {
                if (auto store = weak.lock()) store->deliverStateChanged();
            });
        }
    }

    static void logToAll(const std::vector<std::shared_ptr<ActionLogger>>& loggers, const LoggingAction& logged) {
        for (const auto& logger : loggers) {
            try {
                bool included = false;
                for (const auto& filter : logger->actionFilters()) {
                    if (filter && filter->include(logged)) {
                        included = true;
                        break;
                    }
                }
                if (!included) continue;
                const auto descriptor = logger->actionDescriptor();
                logger->log(logged, descriptor ? descriptor->description(logged) : logged.value.description());
            } catch (...) {
                reportUncaughtError("action logger", std::current_exception());
            }
        }
    }

    void deliverStateChanged() {
        notificationPending_.store(false, std::memory_order_release);
        const auto snapshot = state();
        std::vector<std::shared_ptr<StateChanged>> callbacks;
        {
            std::lock_guard lock(listenersMutex_);
            callbacks.reserve(listeners_.size());
            for (const auto& listener : listeners_) callbacks.push_back(listener.callback);
        }
        for (const auto& callback : callbacks) {
            if (isListening(callback)) (*callback)(snapshot);
        }
    }

    bool isListening(const std::shared_ptr<StateChanged>& callback) const {
        std::lock_guard lock(listenersMutex_);
        for (const auto& listener : listeners_) {
            if (listener.callback == callback) return true;
        }
        return false;
    }

    void removeListener(std::uint64_t id) {
        std::lock_guard lock(listenersMutex_);
        std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
    }

    const StoreRuntime runtime_;
    const std::shared_ptr<detail::StateCell<State>> cell_;
    const std::shared_ptr<const std::vector<std::shared_ptr<ActionLogger>>> loggers_;
    const std::shared_ptr<DispatchQueue> loggingQueue_;
    std::shared_ptr<Dispatcher<State>> dispatcher_;

    mutable std::mutex mutex_;
    std::deque<Pending> pending_;                                    // under mutex_
    std::vector<Entry> middlewares_;                                 // under mutex_
    std::vector<std::shared_ptr<Middleware<State>>> attachPending_;  // under mutex_

    std::atomic<bool> notificationPending_{false};
    mutable std::mutex listenersMutex_;
    std::vector<Listener> listeners_;  // under listenersMutex_
    std::uint64_t lastListenerId_ = 0;  // under listenersMutex_
};

}  // namespace unaflow
