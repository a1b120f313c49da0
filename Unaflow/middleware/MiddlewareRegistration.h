#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/Middleware.h"
#include "UnaflowCore/store/ObservableMiddleware.h"
#include "UnaflowCore/store/ProcessInfo.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"
#include "UnaflowCore/store/Store.h"
#include "UnaflowCore/store/TypeName.h"
#include "UnaflowCore/store/XCTestStore.h"

// Registration: the application names a middleware type; the framework makes the middleware (with
// its own serial queue and, for an EnvironmentMiddleware, its environment) and attaches it to the store,
// which owns it from then on.
//
//     unaflow::subscribeAsync<SignInMiddleware>(*store);   // one per middleware, in a fixed order
//     ...
//     unaflow::waitForSubscriptions(*store);                // before the first window and dispatch
//
// subscribe() returns once the middleware is attached. subscribeAsync() returns at once and
// registers on the task pool; the registrations of one store run one after another in the order
// of the calls, and waitForSubscriptions() waits for all started so far, so that no action of the
// start-up is dispatched before the middleware that handles it is attached.
//
// Threads: with subscribeAsync() a middleware's constructor and its buildLiveEnvironment() (or
// buildTestEnvironment()) run on a task thread, not on the main thread. Never create a QObject
// there (it would belong to a thread without an event loop); create Qt objects on the main thread
// and hand them to the environment, or create them lazily from the main executor.
//
// A registered middleware must be a ReducibleMiddleware or an ObservableMiddleware of its state (or
// both): the store hands actions and state changes to nothing else, so registering a plain
// Middleware does not compile.

namespace unaflow {

// A middleware type: derived from Middleware<State> and made with (store, queue).
template <class M>
concept MiddlewareType = requires { typename M::StateType; } &&
                         std::derived_from<M, Middleware<typename M::StateType>> &&
                         std::constructible_from<M, std::shared_ptr<Store<typename M::StateType>>, std::shared_ptr<DispatchQueue>>;

namespace detail {

template <class M>
constexpr void requireHandOffs() {
    using State = typename M::StateType;
    static_assert(std::derived_from<M, ReducibleMiddleware<State>> || std::derived_from<M, ObservableMiddleware<State>>,
                  "This middleware would never receive anything: the store hands actions only to a "
                  "ReducibleMiddleware<State> (override reduce(action, state)) and state changes only to an "
                  "ObservableMiddleware<State> (override scope() and observe(state)). Derive it from one of "
                  "them, publicly, besides its middleware base.");
}

// Runs the asynchronous registrations of one store on the task pool, one after another, in the
// order they were handed in.
class RegistrationSequence {
public:
    // The sequence of the store at `store`; a new one once the store that `owner` tracks is gone.
    static std::shared_ptr<RegistrationSequence> of(const void* store, const std::weak_ptr<const void>& owner);

    // Runs `registration` after the ones before it. An exception escaping it is reported through
    // reportUncaughtError and the next registration runs.
    void enqueue(std::function<void()> registration);

    // Returns once every registration handed in so far has run. Throws std::logic_error when called
    // from inside a registration (it would wait for itself).
    void waitUntilDone();

    struct State;
    explicit RegistrationSequence(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

template <class State>
std::shared_ptr<RegistrationSequence> registrationSequence(const EnvironmentStore<State>& store) {
    return RegistrationSequence::of(&store, std::weak_ptr<const void>(store.weak_from_this()));
}

}  // namespace detail

// The middleware queue of M on the store's pool: serial, labelled with M's own type name
// ("SignInMiddleware"; a template prints with its arguments).
template <MiddlewareType M>
std::shared_ptr<DispatchQueue> makeMiddlewareQueue(const EnvironmentStore<typename M::StateType>& store) {
    return store.makeSerialQueue(typeName<M>());
}

// Makes M with the store and the queue, then sets its environment.
template <MiddlewareType M>
    requires WithEnvironment<M>
std::shared_ptr<M> makeMiddleware(std::shared_ptr<Store<typename M::StateType>> store, typename M::Environment environment,
                                  std::shared_ptr<DispatchQueue> queue) {
    auto middleware = std::make_shared<M>(std::move(store), std::move(queue));
    middleware->environment = std::move(environment);
    return middleware;
}

// Makes M with the store and the queue; an EnvironmentMiddleware gets its live environment.
template <MiddlewareType M>
std::shared_ptr<M> makeMiddleware(std::shared_ptr<Store<typename M::StateType>> store, std::shared_ptr<DispatchQueue> queue) {
    if constexpr (WithEnvironment<M>) {
        auto environment = M::buildLiveEnvironment(store);
        return makeMiddleware<M>(std::move(store), std::move(environment), std::move(queue));
    } else {
        return std::make_shared<M>(std::move(store), std::move(queue));
    }
}

namespace detail {

// Makes and attaches M; `environment(store)` gives its environment, `queue` its queue (null: a new
// middleware queue).
template <MiddlewareType M, class MakeEnvironment>
std::shared_ptr<M> attachMiddleware(EnvironmentStore<typename M::StateType>& store, MakeEnvironment environment,
                                    std::shared_ptr<DispatchQueue> queue) {
    using State = typename M::StateType;
    requireHandOffs<M>();
    if (!queue) queue = makeMiddlewareQueue<M>(store);
    std::shared_ptr<M> made;
    store.subscribe([&](std::shared_ptr<Store<State>> handle) -> std::shared_ptr<Middleware<State>> {
        if constexpr (WithEnvironment<M>) {
            auto chosen = environment(handle);
            made = makeMiddleware<M>(std::move(handle), std::move(chosen), std::move(queue));
        } else {
            made = std::make_shared<M>(std::move(handle), std::move(queue));
        }
        return made;
    });
    return made;
}

// The environment of the test-run rule: the flag is read once, now, on the registering thread.
template <MiddlewareType M>
auto environmentByTestRunRule() {
    return [underTests = ProcessInfo::xcTest()](const std::shared_ptr<Store<typename M::StateType>>& store) {
        if constexpr (WithEnvironment<M>) {
            return underTests ? M::buildTestEnvironment(store) : M::buildLiveEnvironment(store);
        }
    };
}

template <MiddlewareType M>
    requires WithEnvironment<M>
auto givenEnvironment(typename M::Environment environment) {
    // Shared so that the registration can be copied into a std::function; it runs once.
    auto held = std::make_shared<typename M::Environment>(std::move(environment));
    return [held](const std::shared_ptr<Store<typename M::StateType>>&) { return std::move(*held); };
}

template <MiddlewareType M, class MakeEnvironment>
void enqueueRegistration(EnvironmentStore<typename M::StateType>& store, MakeEnvironment environment,
                         std::shared_ptr<DispatchQueue> queue, std::function<void()> onSubscribe) {
    requireHandOffs<M>();
    registrationSequence(store)->enqueue([weak = store.weak_from_this(), environment = std::move(environment),
                                          queue = std::move(queue), onSubscribe = std::move(onSubscribe)]() mutable {
        const auto alive = weak.lock();
        if (!alive) return;  // the store went away before its turn
        attachMiddleware<M>(*alive, std::move(environment), std::move(queue));
        if (onSubscribe) onSubscribe();
    });
}

}  // namespace detail

// Makes M (environment by the test-run rule: buildTestEnvironment under the test runner, else
// buildLiveEnvironment) with a new middleware queue, and attaches it. Returns once attached.
template <MiddlewareType M>
std::shared_ptr<M> subscribe(EnvironmentStore<typename M::StateType>& store) {
    return detail::attachMiddleware<M>(store, detail::environmentByTestRunRule<M>(), nullptr);
}

// The same with the given environment.
template <MiddlewareType M>
    requires WithEnvironment<M>
std::shared_ptr<M> subscribe(EnvironmentStore<typename M::StateType>& store, typename M::Environment environment) {
    return detail::attachMiddleware<M>(store, detail::givenEnvironment<M>(std::move(environment)), nullptr);
}

// The same on the given queue instead of a new one.
template <MiddlewareType M>
std::shared_ptr<M> subscribe(EnvironmentStore<typename M::StateType>& store, std::shared_ptr<DispatchQueue> queue) {
    return detail::attachMiddleware<M>(store, detail::environmentByTestRunRule<M>(), std::move(queue));
}

template <MiddlewareType M>
    requires WithEnvironment<M>
std::shared_ptr<M> subscribe(EnvironmentStore<typename M::StateType>& store, typename M::Environment environment,
                             std::shared_ptr<DispatchQueue> queue) {
    return detail::attachMiddleware<M>(store, detail::givenEnvironment<M>(std::move(environment)), std::move(queue));
}

// As the matching subscribe(), on the task pool: returns at once; `onSubscribe` runs after the
// middleware is attached. The test-run flag is read when the registration runs.
template <MiddlewareType M>
void subscribeAsync(EnvironmentStore<typename M::StateType>& store, std::function<void()> onSubscribe = {}) {
    detail::enqueueRegistration<M>(
        store,
        [](const std::shared_ptr<Store<typename M::StateType>>& handle) {
            if constexpr (WithEnvironment<M>) return detail::environmentByTestRunRule<M>()(handle);
        },
        nullptr, std::move(onSubscribe));
}

template <MiddlewareType M>
    requires WithEnvironment<M>
void subscribeAsync(EnvironmentStore<typename M::StateType>& store, typename M::Environment environment,
                    std::function<void()> onSubscribe = {}) {
    detail::enqueueRegistration<M>(store, detail::givenEnvironment<M>(std::move(environment)), nullptr, std::move(onSubscribe));
}

template <MiddlewareType M>
void subscribeAsync(EnvironmentStore<typename M::StateType>& store, std::shared_ptr<DispatchQueue> queue,
                    std::function<void()> onSubscribe = {}) {
    detail::enqueueRegistration<M>(
        store,
        [](const std::shared_ptr<Store<typename M::StateType>>& handle) {
            if constexpr (WithEnvironment<M>) return detail::environmentByTestRunRule<M>()(handle);
        },
        std::move(queue), std::move(onSubscribe));
}

template <MiddlewareType M>
    requires WithEnvironment<M>
void subscribeAsync(EnvironmentStore<typename M::StateType>& store, typename M::Environment environment,
                    std::shared_ptr<DispatchQueue> queue, std::function<void()> onSubscribe = {}) {
    detail::enqueueRegistration<M>(store, detail::givenEnvironment<M>(std::move(environment)), std::move(queue),
                                   std::move(onSubscribe));
}

// Returns once every subscribeAsync() made on `store` so far has attached its middleware and run
// its onSubscribe. Call it from start-up code, never from a registration or a queue block.
template <class State>
void waitForSubscriptions(const EnvironmentStore<State>& store) {
    detail::registrationSequence(store)->waitUntilDone();
}

// The test store's forms: M always gets buildTestEnvironment (or the given environment) and a
// middleware queue on the test pool; returns once attached.
template <MiddlewareType M>
    requires WithEnvironment<M>
std::shared_ptr<M> subscribe(XCTestStore<typename M::StateType>& test) {
    return detail::attachMiddleware<M>(
        *test.store(), [](const std::shared_ptr<Store<typename M::StateType>>& handle) { return M::buildTestEnvironment(handle); },
        nullptr);
}

template <MiddlewareType M>
    requires WithEnvironment<M>
std::shared_ptr<M> subscribe(XCTestStore<typename M::StateType>& test, typename M::Environment environment) {
    return detail::attachMiddleware<M>(*test.store(), detail::givenEnvironment<M>(std::move(environment)), nullptr);
}

}  // namespace unaflow
