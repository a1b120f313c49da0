#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Unaflow/DidCancelEffect.h"
#include "Unaflow/Effectable.h"
#include "Unaflow/ErasableToEffect.h"
#include "Unaflow/FileFunctionLine.h"
#include "UnaflowCore/AnyAction.h"
#include "UnaflowCore/AnyHashable.h"
#include "UnaflowCore/Cancellable.h"
#include "UnaflowCore/DispatchQueue.h"
#include "UnaflowCore/Middleware.h"
#include "UnaflowCore/MiddlewareStatus.h"
#include "UnaflowCore/SourcePos.h"
#include "UnaflowCore/Store.h"

namespace unaflow {

// The base of every feature middleware: runs effects (streams of actions) under cancellation
// identifiers and dispatches each action they produce to the store, from a block on queue().
//
// Cancellation contract:
//   - Starting under an identifier whose effect still runs does nothing; the running effect goes on.
//   - cancel(id) stops the effect and dispatches exactly one Actions::DidCancelEffect{id}, on the
//     cancelling thread, before it returns; nothing the effect produces afterwards is dispatched. An
//     effect's end dispatches nothing and frees its identifier at once.
//   - An effect removes only its own table entry when it ends or is cancelled: a late completion
//     never removes the entry of a newer effect started under the same identifier.
//   - Releasing the middleware cancels its effects silently: no DidCancelEffect, no action.
// Start and cancel effects from blocks on queue() (reduce() and observe() run there): the effect is
// subscribed to in a later block on that queue, so it cannot deliver before its entry is stored.
//
// Always own a middleware by std::shared_ptr (registration does): effects refer to it weakly.
template <class State>
class BaseMiddleware : public Middleware<State> {
public:
    // Turns each action of an effect into the action to dispatch; empty means "unchanged".
    using MapAction = std::function<AnyAction(const AnyAction&)>;
    // Decides, with the store's state at the action's arrival, whether the action is dispatched.
    using DispatchFilter = std::function<bool(const State&, const AnyAction&)>;

    BaseMiddleware(std::shared_ptr<Store<State>> store, std::shared_ptr<DispatchQueue> queue)
        : Middleware<State>(std::move(store), std::move(queue)) {}

    ~BaseMiddleware() override {
        std::unordered_map<AnyHashable, Entry> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(cancelations_);
        }
        // Destroying the handles cancels the effects; their cancel handlers find this middleware
        // gone (its weak references already expired) and dispatch nothing.
    }

    MiddlewareStatus status(const State&) const override { return MiddlewareStatus::active; }

    // Runs `effect` under `cancelation`, dispatching mapAction(action) for each action it produces,
    // with the effect's own position when it carries one (FileFunctionLine), else `position`.
    template <Effectable E>
    void execute(const E& effect, AnyHashable cancelation, MapAction mapAction = {},
                 SourcePos position = std::source_location::current()) {
        start(effectStreamOf(effect), std::move(cancelation), std::move(mapAction), {}, dispatchPosition(effect, position));
    }

    // Runs the value's erasedEffect under `cancelation`, with the position of this call and `mapAction`.
    template <class E>
        requires ErasableToEffect<E> && PureEffect<E> && (!Effectable<E>)
    void execute(const E& value, AnyHashable cancelation, MapAction mapAction = {},
                 SourcePos position = std::source_location::current()) {
        start(erasedEffectOf(value), std::move(cancelation), std::move(mapAction), {}, std::move(position));
    }

    // The same as execute().
    template <Effectable E>
    void run(const E& effect, AnyHashable cancelation, MapAction mapAction = {},
             SourcePos position = std::source_location::current()) {
        execute(effect, std::move(cancelation), std::move(mapAction), std::move(position));
    }

    // As execute(), but each action is dispatched only when `dispatchFilter` answers true for the
    // store's state read when the action arrives (after the actions before it were dispatched).
    template <Effectable E>
    void run(const E& effect, AnyHashable cancelation, MapAction mapAction, DispatchFilter dispatchFilter,
             SourcePos position = std::source_location::current()) {
        start(effectStreamOf(effect), std::move(cancelation), std::move(mapAction), std::move(dispatchFilter),
              dispatchPosition(effect, position));
    }

    // Answers true when an effect was running under `cancelation` and has been cancelled (its
    // Actions::DidCancelEffect is dispatched before this returns); false, dispatching nothing, when none was.
    bool cancel(const AnyHashable& cancelation) override {
        Cancellable handle;
        {
            std::lock_guard lock(mutex_);
            const auto entry = cancelations_.find(cancelation);
            if (entry == cancelations_.end()) return false;
            handle = std::move(entry->second.handle);
            cancelations_.erase(entry);
        }
        handle.cancel();  // runs the cancel handler here, outside the lock
        return true;
    }

    // Cancels every running effect through cancel(), one Actions::DidCancelEffect each, in no
    // particular order.
    void cancelAll() override {
        for (const AnyHashable& cancelation : cancelations()) cancel(cancelation);
    }

    // The identifiers of the effects running now.
    std::vector<AnyHashable> cancelations() const {
        std::lock_guard lock(mutex_);
        std::vector<AnyHashable> keys;
        keys.reserve(cancelations_.size());
        for (const auto& [key, entry] : cancelations_) keys.push_back(key);
        return keys;
    }

    bool isRunning(const AnyHashable& cancelation) const {
        std::lock_guard lock(mutex_);
        return cancelations_.contains(cancelation);
    }

private:
    struct Entry {
        std::uint64_t token;  // which start this entry belongs to
        Cancellable handle;
    };

    static BaseMiddleware* self(const std::shared_ptr<Middleware<State>>& alive) {
        return static_cast<BaseMiddleware*>(alive.get());
    }

    void start(EffectStream stream, AnyHashable key, MapAction mapAction, DispatchFilter dispatchFilter, SourcePos position) {
        const auto queue = this->queue();
        if (!queue) return;
        const std::weak_ptr<Middleware<State>> weak = this->weak_from_this();

        std::lock_guard lock(mutex_);
        if (cancelations_.contains(key)) return;
        const std::uint64_t token = ++lastToken_;

        auto onCancel = [weak, key, token, position] {
            const auto alive = weak.lock();
            if (!alive) return;
            self(alive)->removeEntry(key, token);
            self(alive)->dispatchToStore(Actions::DidCancelEffect(key), position);
        };
        auto onAction = [weak, key, token, mapAction = std::move(mapAction), dispatchFilter = std::move(dispatchFilter),
                         position](AnyAction action) {
            const auto alive = weak.lock();
            if (!alive || !self(alive)->holds(key, token)) return;
            const auto store = alive->store();
            if (!store) return;
            if (dispatchFilter) {
                const auto state = store->state();
                if (!dispatchFilter(*state, action)) return;
            }
            store->dispatch(mapAction ? mapAction(action) : std::move(action), ActionPriority::Default, position);
        };
        auto onEnd = [weak, key, token](std::optional<Never>) {
            if (const auto alive = weak.lock()) self(alive)->removeEntry(key, token);
        };

        // Subscribing only posts the subscription request to the queue (subscribeOn never runs it
        // inline), so no handler can run while the lock is held here.
        Cancellable handle = stream.subscribeOn(queue).receiveOn(queue).onCancel(std::move(onCancel)).sink(std::move(onAction), std::move(onEnd));
        cancelations_.emplace(std::move(key), Entry{token, std::move(handle)});
    }

    bool holds(const AnyHashable& key, std::uint64_t token) const {
        std::lock_guard lock(mutex_);
        const auto entry = cancelations_.find(key);
        return entry != cancelations_.end() && entry->second.token == token;
    }

    // Removes the entry of the start `token` only; a newer start under the same key keeps its own.
    void removeEntry(const AnyHashable& key, std::uint64_t token) {
        Cancellable finished;
        {
            std::lock_guard lock(mutex_);
            const auto entry = cancelations_.find(key);
            if (entry == cancelations_.end() || entry->second.token != token) return;
            // The stream has ended: dropping its handle must not cancel it (that would run the cancel
            // handler and report a cancellation that never happened).
            finished = std::move(entry->second.handle);
            cancelations_.erase(entry);
        }
        finished.release();
    }

    void dispatchToStore(AnyAction action, const SourcePos& position) const {
        if (const auto store = this->store()) store->dispatch(std::move(action), ActionPriority::Default, position);
    }

    mutable std::mutex mutex_;
    std::unordered_map<AnyHashable, Entry> cancelations_;  // under mutex_
    std::uint64_t lastToken_ = 0;                          // under mutex_
};

}  // namespace unaflow
