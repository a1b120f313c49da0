#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/ActionLogger.h"
#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/store/Dispatcher.h"
#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/store/Middleware.h"
#include "UnaflowCore/store/ObservableMiddleware.h"
#include "UnaflowCore/store/Observation.h"
#include "UnaflowCore/store/Reducing.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"
#include "UnaflowCore/store/Scope.h"
#include "UnaflowCore/store/StoreRuntime.h"
#include "UnaflowCore/store/TypeName.h"
#include "UnaflowCore/errors/UncaughtError.h"
#include "UnaflowCore/store/UpdateFormField.h"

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
// of its form's reducer) and is compared with its value before (the change set, StateChanges), and
// the result is published as the new snapshot before dispatch returns. A group is reduced member by
// member, each member completely handed on before the next is reduced. A dispatch made from inside a
// reduction on the same thread (a reducer, a custom field setter) is queued and reduced by the
// outermost dispatch after the current action (after the whole group); other threads wait for the
// lock. A reducer that throws leaves the state as it was before that action; the error goes to
// reportUncaughtError and the action is not handed on; nothing is thrown out of dispatch.
//
// Hand-offs, all asynchronous and in reduction order. They are queued under the lock, so that
// concurrent dispatches cannot overtake each other, but the workers are woken only after the lock is
// released, once per queue for everything one dispatch queued:
//   - every active ReducibleMiddleware gets reduce(action, state after it) on its queue, unless it
//     declared the action types it takes and this is not one of them;
//   - every active ObservableMiddleware whose scope changed gets observe(state) on its queue;
//   - the loggers get the action on the store's logging queue (see ActionLogger);
//   - when the state changed, one state-changed notification is posted to the main executor; it is
//     coalesced (while one is pending, further changes post nothing) and serves every observer
//     (observe, onStateChanged) with the newest state.
// A middleware's status() is asked only when it would be handed something.
//
// state() is readable from any thread at once after create(), before any dispatch.
template <class State>
class EnvironmentStore final : public Store<State>, public std::enable_shared_from_this<EnvironmentStore<State>> {
    struct Private {};

public:
    using StateChanged = std::function<void(const std::shared_ptr<const State>&)>;
    using MiddlewareBuilder = std::function<std::shared_ptr<Middleware<State>>(std::shared_ptr<Store<State>>)>;

    // Ends a subscription when destroyed or reset (see Observation).
    using StateSubscription = Observation;

    // Whether observe() also calls back at once, on the subscribing thread, with the current state.
    enum class Delivery { onChange, nowAndOnChange };

    // Throws std::invalid_argument when the runtime lacks its main executor or its pool, and when
    // State's forEachPart lists one part type twice (a field update addressed to that type would
    // write both).
    static std::shared_ptr<EnvironmentStore> create(State initial, std::vector<std::shared_ptr<ActionLogger>> loggers,
                                                    StoreRuntime runtime) {
        if (!runtime.main || !runtime.pool) throw std::invalid_argument("A store needs a main executor and a pool");
        refuseRepeatedPartTypes(initial);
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
          loggingQueue_(DispatchQueue::serial("ActionLogger", runtime_.pool, runtime_.timer)),
          partStamps_(detail::partPlaces(*cell_->load()).size(), 0),
          published_{cell_->load(), 0, std::make_shared<const std::vector<std::uint64_t>>(partStamps_)} {}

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
        std::vector<std::shared_ptr<DispatchQueue>> wakes;
        bool notify = false;
        {
            std::lock_guard lock(mutex_);
            detail::ReductionMark mark(this);
            pending_.push_back(Pending{std::move(action), priority, std::move(position)});
            try {
                drainLocked();
            } catch (...) {
                // Only a failed hand-off (out of memory) gets here; what is still queued is dropped so
                // the next dispatch starts clean.
                pending_.clear();
                reportUncaughtError("store dispatch", std::current_exception());
            }
            wakes.swap(wakes_);
            notify = std::exchange(notificationOwed_, false);
        }
        try {
            for (const auto& queue : wakes) queue->wake();
            if (notify) {
                runtime_.main->post([weak = this->weak_from_this()] {
                    if (auto store = weak.lock()) store->deliverStateChanged();
                });
            }
        } catch (...) {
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

    // A function that makes an action from its arguments with `factory` and dispatches it, for the
    // actions in a component's props:
    //
    //     props.onSelect = store->bind<int>([](int index) { return SelectCue{index}; });
    //
    // The factory may answer std::optional<A>: nothing is dispatched for std::nullopt. It does
    // nothing once the store is gone.
    template <class... Args, class Factory>
        requires std::invocable<Factory&, Args...>
    std::function<void(Args...)> bind(Factory factory, ActionPriority priority = ActionPriority::Default,
                                      SourcePos position = SourceLocation::current()) {
        return [weak = this->weak_from_this(), factory = std::move(factory), priority,
                position = std::move(position)](Args... args) mutable {
            auto store = weak.lock();
            if (!store) return;
            auto made = factory(std::forward<Args>(args)...);
            if constexpr (detail::IsOptional<decltype(made)>::value) {
                if (made) store->dispatchAction(AnyAction(std::move(*made)), priority, position);
            } else {
                store->dispatchAction(AnyAction(std::move(made)), priority, position);
            }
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

    // Runs cancelAll() of every attached middleware, each on its own queue after the blocks already
    // queued there, one middleware after another in attachment order, and returns once all have run.
    // For the end of a store's life: what the middlewares started stops and reports nothing more, so
    // an owner that also waits for the tasks' pool knows that no effect of this store writes anything
    // afterwards. Actions dispatched meanwhile may still start work. Call it from outside the queues of
    // the store's middlewares (it waits on them) and never from inside a reduction.
    void cancelAll() {
        std::vector<std::shared_ptr<Middleware<State>>> attached;
        {
            std::lock_guard lock(mutex_);
            attached.reserve(middlewares_.size());
            for (const Entry& entry : middlewares_) attached.push_back(entry.middleware);
        }
        for (const auto& middleware : attached) {
            const auto queue = middleware->queue();
            if (queue) queue->sync([&middleware] { middleware->cancelAll(); });
        }
    }

    std::size_t middlewareCount() const {
        if (detail::isReducingOnThisThread(this)) return middlewares_.size() + attachPending_.size();
        std::lock_guard lock(mutex_);
        return middlewares_.size();
    }

    // Calls `callback` on the main executor with the newest state after the state changed (coalesced).
    [[nodiscard]] Observation onStateChanged(StateChanged callback) {
        // Counted from the store's first state, so that a change made before subscribing and not yet
        // delivered reaches it too.
        Published start = published();
        start.version = 0;
        return addObserver(
            [callback = std::move(callback)](const State&, const std::shared_ptr<const State>& after, const StateChanges&) {
                callback(after);
            },
            start);
    }

    // For containers; call on the main thread. Calls `onChange` with the newest state on the main
    // executor when `scope` differs between the state this subscription last saw and the newest one
    // (several actions between two deliveries make one call), and with Delivery::nowAndOnChange also
    // at once, before observe() returns.
    template <class OnChange>
        requires std::invocable<OnChange&, const State&>
    [[nodiscard]] Observation observe(Scope<State> scope, OnChange onChange, Delivery delivery = Delivery::onChange) {
        const Published start = published();
        if (delivery == Delivery::nowAndOnChange) onChange(*start.state);
        return addObserver(
            [scope = std::move(scope), onChange = std::move(onChange)](
                const State& before, const std::shared_ptr<const State>& after, const StateChanges& changes) mutable {
                if (scope.changed(before, *after, changes)) onChange(*after);
            },
            start);
    }

    // The same for a container with props: maps the state to props with `map` when `scope` changed,
    // and calls `render` only when the props differ from the ones it rendered (or, on subscribing,
    // mapped) last.
    template <class Map, class Render, class Props = std::remove_cvref_t<std::invoke_result_t<Map&, const State&>>>
        requires std::equality_comparable<Props> && std::invocable<Render&, const Props&>
    [[nodiscard]] Observation observe(Scope<State> scope, Map map, Render render, Delivery delivery = Delivery::onChange) {
        const Published start = published();
        auto last = std::make_shared<Props>(map(*start.state));
        if (delivery == Delivery::nowAndOnChange) render(*last);
        return addObserver(
            [scope = std::move(scope), map = std::move(map), render = std::move(render), last](
                const State& before, const std::shared_ptr<const State>& after, const StateChanges& changes) mutable {
                if (!scope.changed(before, *after, changes)) return;
                Props props = map(*after);
                if (props == *last) return;
                *last = std::move(props);
                render(*last);
            },
            start);
    }

    // Subscriptions alive now.
    std::size_t observerCount() const { return observers_->size(); }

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
        std::vector<std::type_index> takes;  // sorted; empty: every action

        bool takesAction(const AnyAction& action) const {
            return reducible && (takes.empty() || std::binary_search(takes.begin(), takes.end(), action.type()));
        }
    };

    // What one state observer is called with: the state it saw last, the newest, and which parts
    // differ between them. Called on the main executor only.
    using Deliver = std::function<void(const State&, const std::shared_ptr<const State>&, const StateChanges&)>;

    struct StateObserver final : detail::ObserverNode {
        explicit StateObserver(Deliver d) : deliver(std::move(d)) {}
        Deliver deliver;
        std::shared_ptr<const State> last;  // main executor only
        std::uint64_t lastVersion = 0;      // main executor only
    };

    // The newest state with its running part stamps (see StateChanges), read together.
    struct Published {
        std::shared_ptr<const State> state;
        std::uint64_t version = 0;
        std::shared_ptr<const std::vector<std::uint64_t>> stamps;
    };

    static void refuseRepeatedPartTypes(const State& state) {
        const auto& places = detail::partPlaces(state);
        for (std::size_t i = 0; i < places.size(); ++i) {
            for (std::size_t j = i + 1; j < places.size(); ++j) {
                if (places[i].type == places[j].type) {
                    throw std::invalid_argument(typeName<State>() + "::forEachPart lists " + *places[i].typeName +
                                                " twice (parts " + std::to_string(i) + " and " + std::to_string(j) +
                                                "): a field update addressed to " + *places[i].typeName +
                                                " would write both; give each part its own type");
                }
            }
        }
    }

    Published published() const {
        std::lock_guard lock(publishedMutex_);
        return published_;
    }

    // `start`: the state (and its version) the observer counts as seen.
    Observation addObserver(Deliver deliver, const Published& start) {
        auto observer = std::make_shared<StateObserver>(std::move(deliver));
        observer->last = start.state;
        observer->lastVersion = start.version;
        observers_->add(observer);
        return Observation(observers_, std::move(observer));
    }

    void attachLocked(std::shared_ptr<Middleware<State>> middleware) {
        Entry entry;
        entry.reducible = dynamic_cast<ReducibleMiddleware<State>*>(middleware.get());
        entry.observable = dynamic_cast<ObservableMiddleware<State>*>(middleware.get());
        if (entry.observable) entry.scope = entry.observable->scope();
        if (entry.reducible) {
            entry.takes = entry.reducible->actionTypes();
            std::sort(entry.takes.begin(), entry.takes.end());
        }
        entry.middleware = std::move(middleware);
        middlewares_.push_back(std::move(entry));
    }

    // Queues `work` on `queue`; the worker is woken after the lock is released.
    void enqueueLocked(const std::shared_ptr<DispatchQueue>& queue, std::function<void()> work) {
        if (queue->asyncWithoutWake(std::move(work))) wakes_.push_back(queue);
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
        StateChanges changes;
        try {
            auto next = std::make_shared<State>(*before);
            changes = reduceState(*next, pending.action, *before);
            if (changes.any()) after = std::move(next);
            else after = before;
        } catch (...) {
            reportUncaughtError("reduction of " + pending.action.typeName(), std::current_exception());
            return;
        }
        if (after != before) publishLocked(after, changes);
        handOffLocked(pending, before, after, changes);
    }

    void publishLocked(const std::shared_ptr<const State>& after, const StateChanges& changes) {
        cell_->store(after);
        ++version_;
        for (std::size_t part = 0; part < partStamps_.size(); ++part) {
            if (changes.part(part)) partStamps_[part] = version_;
        }
        auto stamps = std::make_shared<const std::vector<std::uint64_t>>(partStamps_);
        std::lock_guard lock(publishedMutex_);
        published_.state = after;
        published_.version = version_;
        published_.stamps.swap(stamps);
    }

    void handOffLocked(const Pending& pending, const std::shared_ptr<const State>& before,
                       const std::shared_ptr<const State>& after, const StateChanges& changes) {
        for (const Entry& entry : middlewares_) {
            const bool takes = entry.takesAction(pending.action);
            if (!takes && !entry.observable) continue;
            bool active = false;
            bool scopeChanged = false;
            try {
                scopeChanged = entry.observable && before != after && entry.scope.changed(*before, *after, changes);
                if (!takes && !scopeChanged) continue;
                active = entry.middleware->status(*after) == MiddlewareStatus::active;
            } catch (...) {
                reportUncaughtError("middleware status or scope", std::current_exception());
                continue;
            }
            if (!active) continue;
            auto queue = entry.middleware->queue();
            if (!queue) continue;
            std::weak_ptr<Middleware<State>> weak = entry.middleware;
            if (takes) {
                enqueueLocked(queue, [weak, reducible = entry.reducible, action = pending.action, after] {
                    if (auto alive = weak.lock()) reducible->reduce(action, *after);
                });
            }
            if (scopeChanged) {
                enqueueLocked(queue, [weak, observable = entry.observable, after] {
                    if (auto alive = weak.lock()) observable->observe(*after);
                });
            }
        }

        if (!loggers_->empty()) {
            enqueueLocked(loggingQueue_, [loggers = loggers_, logged = LoggingAction{pending.action, pending.priority, pending.position}] {
                logToAll(*loggers, logged);
            });
        }

        if (before != after && !notificationPending_.exchange(true, std::memory_order_acq_rel)) notificationOwed_ = true;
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
        const Published newest = published();
        const auto observers = observers_->snapshot();
        for (const auto& node : *observers) {
            auto& observer = static_cast<StateObserver&>(*node);
            if (observer.cancelled.load(std::memory_order_acquire) || observer.lastVersion >= newest.version) continue;
            const auto before = std::exchange(observer.last, newest.state);
            const auto since = std::exchange(observer.lastVersion, newest.version);
            const StateChanges changes(newest.stamps, since, newest.version - since == 1);
            try {
                observer.deliver(*before, newest.state, changes);
            } catch (...) {
                reportUncaughtError("state observer", std::current_exception());
            }
        }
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
    std::vector<std::shared_ptr<DispatchQueue>> wakes_;              // under mutex_: to wake after it
    bool notificationOwed_ = false;                                  // under mutex_: to post after it
    std::uint64_t version_ = 0;                                      // under mutex_: state changes so far
    std::vector<std::uint64_t> partStamps_;                          // under mutex_: version of each part's last change

    std::atomic<bool> notificationPending_{false};
    mutable std::mutex publishedMutex_;
    Published published_;  // under publishedMutex_
    const std::shared_ptr<detail::ObserverList> observers_ = std::make_shared<detail::ObserverList>();
};

}  // namespace unaflow
