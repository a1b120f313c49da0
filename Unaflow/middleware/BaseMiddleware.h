#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <utility>
#include <vector>

#include "Unaflow/middleware/AssertOnQueue.h"
#include "Unaflow/middleware/CancellationTable.h"
#include "Unaflow/actions/DidCancelEffect.h"
#include "Unaflow/middleware/Effectable.h"
#include "Unaflow/middleware/ErasableToEffect.h"
#include "Unaflow/middleware/FileFunctionLine.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/store/Middleware.h"
#include "UnaflowCore/store/MiddlewareStatus.h"
#include "UnaflowCore/store/SourcePos.h"
#include "UnaflowCore/store/Store.h"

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
// Start and cancel effects from blocks on queue() (reduce() and observe() run there; debug builds stop
// the program otherwise): the effect is subscribed to in a later block on that queue, so it cannot
// deliver before its entry is stored, and a cancel cannot fall between a delivery's check and its
// dispatch.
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
        // Destroying the handles cancels the effects; their cancel handlers find this middleware
        // gone (its weak references already expired) and dispatch nothing.
        const std::vector<Cancellable> running = effects_.takeAll();
    }

    MiddlewareStatus status(const State&) const override { return MiddlewareStatus::active; }

    // Runs `effect` under `cancelation`, dispatching mapAction(action) for each action it produces,
    // with the effect's own position when it carries one (FileFunctionLine), else `position`.
    template <Effectable E>
    void execute(const E& effect, AnyHashable cancelation, MapAction mapAction = {},
                 SourcePos position = std::source_location::current()) {
        detail::assertOnQueue(this->queue(), "BaseMiddleware::execute");
        start(effectStreamOf(effect), std::move(cancelation), std::move(mapAction), {}, dispatchPosition(effect, position));
    }

    // Runs the value's erasedEffect under `cancelation`, with the position of this call and `mapAction`.
    template <class E>
        requires ErasableToEffect<E> && PureEffect<E> && (!Effectable<E>)
    void execute(const E& value, AnyHashable cancelation, MapAction mapAction = {},
                 SourcePos position = std::source_location::current()) {
        detail::assertOnQueue(this->queue(), "BaseMiddleware::execute");
        start(erasedEffectOf(value), std::move(cancelation), std::move(mapAction), {}, std::move(position));
    }

    // The same as execute().
    template <Effectable E>
    void run(const E& effect, AnyHashable cancelation, MapAction mapAction = {},
             SourcePos position = std::source_location::current()) {
        detail::assertOnQueue(this->queue(), "BaseMiddleware::run");
        execute(effect, std::move(cancelation), std::move(mapAction), std::move(position));
    }

    // As execute(), but each action is dispatched only when `dispatchFilter` answers true for the
    // store's state read when the action arrives (after the actions before it were dispatched).
    template <Effectable E>
    void run(const E& effect, AnyHashable cancelation, MapAction mapAction, DispatchFilter dispatchFilter,
             SourcePos position = std::source_location::current()) {
        detail::assertOnQueue(this->queue(), "BaseMiddleware::run");
        start(effectStreamOf(effect), std::move(cancelation), std::move(mapAction), std::move(dispatchFilter),
              dispatchPosition(effect, position));
    }

    // Answers true when an effect was running under `cancelation` and has been cancelled (its
    // Actions::DidCancelEffect is dispatched before this returns); false, dispatching nothing, when none was.
    bool cancel(const AnyHashable& cancelation) override {
        detail::assertOnQueue(this->queue(), "BaseMiddleware::cancel");
        auto handle = effects_.take(cancelation);
        if (!handle) return false;
        handle->cancel();  // runs the cancel handler here, outside the table's lock
        return true;
    }

    // Cancels every running effect through cancel(), one Actions::DidCancelEffect each, in no
    // particular order.
    void cancelAll() override {
        for (const AnyHashable& cancelation : cancelations()) cancel(cancelation);
    }

    // The identifiers of the effects running now.
    std::vector<AnyHashable> cancelations() const { return effects_.keys(); }

    bool isRunning(const AnyHashable& cancelation) const { return effects_.contains(cancelation); }

private:
    using Effects = CancellationTable<Cancellable>;
    using Token = Effects::Token;

    static BaseMiddleware* self(const std::shared_ptr<Middleware<State>>& alive) {
        return static_cast<BaseMiddleware*>(alive.get());
    }

    void start(EffectStream stream, AnyHashable key, MapAction mapAction, DispatchFilter dispatchFilter, SourcePos position) {
        const auto queue = this->queue();
        if (!queue) return;
        const std::weak_ptr<Middleware<State>> weak = this->weak_from_this();
        // Subscribing only posts the subscription request to the queue (subscribeOn never runs it
        // inline), so no handler can run while the table is locked for the insertion.
        effects_.insertIfAbsent(key, [&](Token token) {
            return subscribe(stream, queue, weak, key, token, std::move(mapAction), std::move(dispatchFilter), position);
        });
    }

    static Cancellable subscribe(const EffectStream& stream, const std::shared_ptr<DispatchQueue>& queue,
                                 const std::weak_ptr<Middleware<State>>& weak, const AnyHashable& key, Token token,
                                 MapAction mapAction, DispatchFilter dispatchFilter, const SourcePos& position) {
        auto onCancel = [weak, key, token, position] {
            const auto alive = weak.lock();
            if (!alive) return;
            self(alive)->removeEntry(key, token);
            self(alive)->dispatchToStore(Actions::DidCancelEffect(key), position);
        };
        auto onAction = [weak, key, token, mapAction = std::move(mapAction), dispatchFilter = std::move(dispatchFilter),
                         position](AnyAction action) {
            const auto alive = weak.lock();
            if (!alive || !self(alive)->effects_.holds(key, token)) return;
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
        return stream.subscribeOn(queue).receiveOn(queue).onCancel(std::move(onCancel)).sink(std::move(onAction), std::move(onEnd));
    }

    // Removes the entry of the start `token` only; a newer start under the same key keeps its own.
    void removeEntry(const AnyHashable& key, Token token) {
        // The stream has ended: dropping its handle must not cancel it (that would run the cancel
        // handler and report a cancellation that never happened).
        if (auto finished = effects_.remove(key, token)) finished->release();
    }

    void dispatchToStore(AnyAction action, const SourcePos& position) const {
        if (const auto store = this->store()) store->dispatch(std::move(action), ActionPriority::Default, position);
    }

    Effects effects_;
};

}  // namespace unaflow
