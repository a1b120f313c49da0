#pragma once

#include <atomic>
#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Clock.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/runtime/Never.h"
#include "UnaflowCore/runtime/Promise.h"
#include "UnaflowCore/runtime/Sink.h"

namespace unaflow {

template <class T, class E>
class Publisher;

namespace detail {

template <class T, class E>
using SinkPtr = std::shared_ptr<Sink<T, E>>;

// Keeps a hand-written source to the sink contract once the subscription has ended: values after
// the completion or after a cancel are dropped.
template <class T, class E>
class GuardSink final : public Sink<T, E> {
public:
    explicit GuardSink(SinkPtr<T, E> down) : down_(std::move(down)) {}
    void receive(T value) override {
        if (!done_.load(std::memory_order_acquire)) down_->receive(std::move(value));
    }
    void receiveCompletion(std::optional<E> failure) override {
        if (!done_.exchange(true, std::memory_order_acq_rel)) down_->receiveCompletion(std::move(failure));
    }
    void stop() { done_.store(true, std::memory_order_release); }

private:
    SinkPtr<T, E> down_;
    std::atomic<bool> done_{false};
};

template <class T, class U, class E, class F>
class MapSink final : public Sink<T, E> {
public:
    MapSink(SinkPtr<U, E> down, F transform) : down_(std::move(down)), transform_(std::move(transform)) {}
    void receive(T value) override { down_->receive(transform_(std::move(value))); }
    void receiveCompletion(std::optional<E> failure) override { down_->receiveCompletion(std::move(failure)); }

private:
    SinkPtr<U, E> down_;
    F transform_;
};

template <class T, class E>
class FilterSink final : public Sink<T, E> {
public:
    FilterSink(SinkPtr<T, E> down, std::function<bool(const T&)> isIncluded)
        : down_(std::move(down)), isIncluded_(std::move(isIncluded)) {}
    void receive(T value) override {
        if (isIncluded_(value)) down_->receive(std::move(value));
    }
    void receiveCompletion(std::optional<E> failure) override { down_->receiveCompletion(std::move(failure)); }

private:
    SinkPtr<T, E> down_;
    std::function<bool(const T&)> isIncluded_;
};

template <class T, class E>
class CatchSink final : public Sink<T, E> {
public:
    CatchSink(SinkPtr<T, Never> down, std::function<T(E)> handler)
        : down_(std::move(down)), handler_(std::move(handler)) {}
    void receive(T value) override { down_->receive(std::move(value)); }
    void receiveCompletion(std::optional<E> failure) override {
        if (failure) down_->receive(handler_(std::move(*failure)));
        down_->receiveCompletion(std::nullopt);
    }

private:
    SinkPtr<T, Never> down_;
    std::function<T(E)> handler_;
};

template <class T, class E>
class WidenFailureSink final : public Sink<T, Never> {
public:
    explicit WidenFailureSink(SinkPtr<T, E> down) : down_(std::move(down)) {}
    void receive(T value) override { down_->receive(std::move(value)); }
    void receiveCompletion(std::optional<Never>) override { down_->receiveCompletion(std::nullopt); }

private:
    SinkPtr<T, E> down_;
};

// Hands each value and the completion to `executor`, each in a block of its own. Blocks that run
// after a cancel deliver nothing.
template <class T, class E>
class ReceiveOnSink final : public Sink<T, E> {
public:
    struct State {
        std::shared_ptr<Executor> executor;
        SinkPtr<T, E> down;
        std::atomic<bool> cancelled{false};
    };
    explicit ReceiveOnSink(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void receive(T value) override {
        state_->executor->post([state = state_, value = std::move(value)]() mutable {
            if (!state->cancelled.load(std::memory_order_acquire)) state->down->receive(std::move(value));
        });
    }
    void receiveCompletion(std::optional<E> failure) override {
        state_->executor->post([state = state_, failure = std::move(failure)]() mutable {
            if (!state->cancelled.load(std::memory_order_acquire)) state->down->receiveCompletion(std::move(failure));
        });
    }

private:
    std::shared_ptr<State> state_;
};

// Holds each value and the completion back for a fixed time, then delivers it on a queue in a block
// of its own. Equal delays keep the order in which they arrived.
template <class T, class E>
class DelaySink final : public Sink<T, E> {
public:
    struct State {
        std::shared_ptr<DispatchQueue> queue;
        Clock::duration interval;
        SinkPtr<T, E> down;
        std::atomic<bool> cancelled{false};
    };
    explicit DelaySink(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void receive(T value) override {
        schedule([state = state_, value = std::move(value)]() mutable {
            if (!state->cancelled.load(std::memory_order_acquire)) state->down->receive(std::move(value));
        });
    }
    void receiveCompletion(std::optional<E> failure) override {
        schedule([state = state_, failure = std::move(failure)]() mutable {
            if (!state->cancelled.load(std::memory_order_acquire)) state->down->receiveCompletion(std::move(failure));
        });
    }

private:
    void schedule(std::function<void()> block) {
        if (state_->cancelled.load(std::memory_order_acquire)) return;
        state_->queue->asyncAfter(state_->queue->now() + state_->interval, std::move(block));
    }
    std::shared_ptr<State> state_;
};

// Runs the hook when the subscription is cancelled before its completion has passed this stage.
template <class T, class E>
class CancelHookSink final : public Sink<T, E> {
public:
    struct State {
        std::function<void()> hook;
        std::atomic<bool> ended{false};  // completed or cancelled, whichever came first
    };
    CancelHookSink(SinkPtr<T, E> down, std::shared_ptr<State> state)
        : down_(std::move(down)), state_(std::move(state)) {}
    void receive(T value) override { down_->receive(std::move(value)); }
    void receiveCompletion(std::optional<E> failure) override {
        if (!state_->ended.exchange(true, std::memory_order_acq_rel)) down_->receiveCompletion(std::move(failure));
    }

private:
    SinkPtr<T, E> down_;
    std::shared_ptr<State> state_;
};

// The subscriber made by sink(): calls the handlers until the stream ends or is cancelled.
template <class T, class E>
class HandlerSink final : public Sink<T, E> {
public:
    HandlerSink(std::function<void(T)> onValue, std::function<void(std::optional<E>)> onCompletion)
        : onValue_(std::move(onValue)), onCompletion_(std::move(onCompletion)) {}
    void receive(T value) override {
        if (!done_.load(std::memory_order_acquire) && onValue_) onValue_(std::move(value));
    }
    void receiveCompletion(std::optional<E> failure) override {
        if (!done_.exchange(true, std::memory_order_acq_rel) && onCompletion_) onCompletion_(std::move(failure));
    }
    void stop() { done_.store(true, std::memory_order_release); }

private:
    std::function<void(T)> onValue_;
    std::function<void(std::optional<E>)> onCompletion_;
    std::atomic<bool> done_{false};
};

}  // namespace detail

// A type-erased stream of values of T that ends by finishing or by failing with an E, with unlimited
// demand: a source delivers as fast as it produces. Publishers are cheap immutable values; nothing
// runs until someone subscribes, and each subscription runs the chain anew (future() aside).
//
// Threads: a stage delivers on the thread its upstream delivered on, except subscribeOn (the
// subscription request is made in a later block on the executor), receiveOn (each value and the
// completion in a block of its own on the executor) and delay (each in a block of its own on the
// queue, later). Cancelling happens on the cancelling thread: onCancel's hook runs there before
// Cancellable::cancel() returns.
//
// Functions handed to the operators must not throw: there is no one to throw to.
template <class T, class E = std::exception_ptr>
class Publisher {
public:
    using Output = T;
    using Failure = E;
    using SinkPtr = detail::SinkPtr<T, E>;
    using SubscribeFunction = std::function<Cancellable(SinkPtr)>;

    // The same as empty().
    Publisher() : subscribe_([](SinkPtr sink) {
        sink->receiveCompletion(std::nullopt);
        return Cancellable();
    }) {}

    // A stream made by hand (an API call, a file watcher). `source` is called once per subscription,
    // gets the sink, starts producing (on any thread, keeping the Sink contract) and returns the
    // handle that stops it. Whatever it sends after the end or after a cancel is dropped.
    static Publisher create(SubscribeFunction source) {
        return Publisher([source = std::move(source)](SinkPtr sink) {
            auto guard = std::make_shared<detail::GuardSink<T, E>>(std::move(sink));
            auto upstream = std::make_shared<Cancellable>(source(guard));
            return Cancellable([guard, upstream] {
                guard->stop();
                upstream->cancel();
            });
        });
    }

    static Publisher just(T value) {
        return Publisher([value = std::move(value)](SinkPtr sink) {
            sink->receive(value);
            sink->receiveCompletion(std::nullopt);
            return Cancellable();
        });
    }

    static Publisher fail(E error) {
        return Publisher([error = std::move(error)](SinkPtr sink) {
            sink->receiveCompletion(error);
            return Cancellable();
        });
    }

    static Publisher empty() { return Publisher(); }

    // Never delivers anything and never ends.
    static Publisher never() {
        return Publisher([](SinkPtr) { return Cancellable(); });
    }

    // Asks `factory` for the publisher to subscribe to, anew at each subscription.
    static Publisher deferred(std::function<Publisher()> factory) {
        return Publisher([factory = std::move(factory)](SinkPtr sink) { return factory().subscribe(std::move(sink)); });
    }

    // Runs `producer` once, now, and replays its one result to every subscriber, however late. If
    // the producer throws and E is std::exception_ptr, the future fails with that exception.
    static Publisher future(std::function<void(Promise<T, E>)> producer) {
        auto state = std::make_shared<detail::FutureState<T, E>>();
        try {
            producer(Promise<T, E>(state));
        } catch (...) {
            if constexpr (std::is_same_v<E, std::exception_ptr>) {
                state->resolve(std::nullopt, std::current_exception());
            } else {
                throw;
            }
        }
        return Publisher([state](SinkPtr sink) { return state->subscribe(std::move(sink)); });
    }

    // Attaches `sink` and returns the handle of the subscription (for writing new stages).
    Cancellable subscribe(SinkPtr sink) const { return subscribe_(std::move(sink)); }

    template <class F>
    auto map(F transform) const -> Publisher<std::remove_cvref_t<std::invoke_result_t<F&, T>>, E> {
        using U = std::remove_cvref_t<std::invoke_result_t<F&, T>>;
        return Publisher<U, E>([upstream = subscribe_, transform = std::move(transform)](detail::SinkPtr<U, E> sink) {
            return upstream(std::make_shared<detail::MapSink<T, U, E, F>>(std::move(sink), transform));
        });
    }

    Publisher filter(std::function<bool(const T&)> isIncluded) const {
        return Publisher([upstream = subscribe_, isIncluded = std::move(isIncluded)](SinkPtr sink) {
            return upstream(std::make_shared<detail::FilterSink<T, E>>(std::move(sink), isIncluded));
        });
    }

    // Replaces a failure with one last value, then finishes.
    Publisher<T, Never> catchError(std::function<T(E)> handler) const {
        return Publisher<T, Never>(
            [upstream = subscribe_, handler = std::move(handler)](detail::SinkPtr<T, Never> sink) {
                return upstream(std::make_shared<detail::CatchSink<T, E>>(std::move(sink), handler));
            });
    }

    // A stream that cannot fail, seen as one that could (to join it with failing ones).
    template <class NewFailure>
    Publisher<T, NewFailure> setFailureType() const
        requires std::same_as<E, Never>
    {
        return Publisher<T, NewFailure>([upstream = subscribe_](detail::SinkPtr<T, NewFailure> sink) {
            return upstream(std::make_shared<detail::WidenFailureSink<T, NewFailure>>(std::move(sink)));
        });
    }

    // Makes the subscription request in a later block on `executor`, never inline.
    Publisher subscribeOn(std::shared_ptr<Executor> executor) const {
        return Publisher([upstream = subscribe_, executor = std::move(executor)](SinkPtr sink) {
            auto slot = std::make_shared<detail::CancelSlot>();
            executor->post([upstream, sink = std::move(sink), slot]() mutable {
                if (slot->isCancelled()) return;
                slot->attach(upstream(std::move(sink)));
            });
            return Cancellable([slot] { slot->cancel(); });
        });
    }

    // Delivers each value, and the completion, in a block of its own on `executor`, in order when
    // the executor is serial.
    Publisher receiveOn(std::shared_ptr<Executor> executor) const {
        return Publisher([upstream = subscribe_, executor = std::move(executor)](SinkPtr sink) {
            using Stage = detail::ReceiveOnSink<T, E>;
            auto state = std::make_shared<typename Stage::State>();
            state->executor = executor;
            state->down = std::move(sink);
            auto handle = std::make_shared<Cancellable>(upstream(std::make_shared<Stage>(state)));
            return Cancellable([state, handle] {
                state->cancelled.store(true, std::memory_order_release);
                handle->cancel();
            });
        });
    }

    // Delivers each value, and the completion, `interval` later (on the queue's clock) in a block
    // of its own on `queue`, in the order they came.
    Publisher delay(Clock::duration interval, std::shared_ptr<DispatchQueue> queue) const {
        return Publisher([upstream = subscribe_, interval, queue = std::move(queue)](SinkPtr sink) {
            using Stage = detail::DelaySink<T, E>;
            auto state = std::make_shared<typename Stage::State>();
            state->queue = queue;
            state->interval = interval;
            state->down = std::move(sink);
            auto handle = std::make_shared<Cancellable>(upstream(std::make_shared<Stage>(state)));
            return Cancellable([state, handle] {
                state->cancelled.store(true, std::memory_order_release);
                handle->cancel();
            });
        });
    }

    // Runs `hook` on the cancelling thread, before the cancel returns and before the cancel goes
    // upstream, when the subscription is cancelled before its completion reached this stage. After
    // the completion, a cancel runs no hook.
    Publisher onCancel(std::function<void()> hook) const {
        return Publisher([upstream = subscribe_, hook = std::move(hook)](SinkPtr sink) {
            using Stage = detail::CancelHookSink<T, E>;
            auto state = std::make_shared<typename Stage::State>();
            state->hook = hook;
            auto handle = std::make_shared<Cancellable>(upstream(std::make_shared<Stage>(std::move(sink), state)));
            return Cancellable([state, handle] {
                if (!state->ended.exchange(true, std::memory_order_acq_rel)) {
                    auto hook = std::move(state->hook);
                    if (hook) hook();
                }
                handle->cancel();
            });
        });
    }

    // Subscribes with handlers. `receiveCompletion` gets std::nullopt when the stream finished and
    // the error when it failed. Keep the returned handle: dropping it cancels the subscription.
    Cancellable sink(std::function<void(T)> receiveValue,
                     std::function<void(std::optional<E>)> receiveCompletion = {}) const {
        auto subscriber = std::make_shared<detail::HandlerSink<T, E>>(std::move(receiveValue), std::move(receiveCompletion));
        auto slot = std::make_shared<detail::CancelSlot>();
        slot->attach(subscribe_(subscriber));
        return Cancellable([subscriber, slot] {
            subscriber->stop();
            slot->cancel();
        });
    }

    // Subscribes with a failure handler, called only when the stream fails, and a value handler.
    Cancellable sinkError(std::function<void(E)> receiveError, std::function<void(T)> receiveValue) const {
        return sink(std::move(receiveValue), [receiveError = std::move(receiveError)](std::optional<E> failure) {
            if (failure && receiveError) receiveError(std::move(*failure));
        });
    }

private:
    template <class, class>
    friend class Publisher;

    explicit Publisher(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}

    SubscribeFunction subscribe_;
};

}  // namespace unaflow
