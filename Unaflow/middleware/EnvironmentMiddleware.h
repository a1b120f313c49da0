#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "UnaflowCore/store/Middleware.h"
#include "UnaflowCore/store/Store.h"

namespace unaflow {

// The services a middleware works with (for example a record of functions that call the backend),
// chosen by its registration: buildLiveEnvironment in a normal run, buildTestEnvironment under the
// test runner. Derive a middleware from this besides its middleware base and declare
//
//     static Environment buildLiveEnvironment(const std::shared_ptr<Store<State>>& store);
//     static Environment buildTestEnvironment(const std::shared_ptr<Store<State>>& store);
//
// A middleware whose Environment is std::monostate (it needs no services) may leave both out.
//
// `environment` is empty while the middleware's constructor runs; its creation sets it right after
// (makeMiddleware, subscribe), before the middleware is attached, and it stays present from then on.
template <class State, class Env = std::monostate>
class EnvironmentMiddleware {
public:
    using Environment = Env;

    virtual ~EnvironmentMiddleware() = default;

    std::optional<Environment> environment;

    static Environment buildLiveEnvironment(const std::shared_ptr<Store<State>>&)
        requires std::same_as<Env, std::monostate>
    {
        return {};
    }
    static Environment buildTestEnvironment(const std::shared_ptr<Store<State>>&)
        requires std::same_as<Env, std::monostate>
    {
        return {};
    }
};

// A middleware type that the registration gives an environment.
template <class M>
concept WithEnvironment = requires { typename M::StateType; typename M::Environment; } &&
    std::derived_from<M, EnvironmentMiddleware<typename M::StateType, typename M::Environment>> &&
    requires(const std::shared_ptr<Store<typename M::StateType>>& store) {
        { M::buildLiveEnvironment(store) } -> std::convertible_to<typename M::Environment>;
        { M::buildTestEnvironment(store) } -> std::convertible_to<typename M::Environment>;
    };

}  // namespace unaflow
