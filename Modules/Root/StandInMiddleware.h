#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// STAND-IN base: a middleware whose feature is not built yet. It is registered under its real name,
// in its place in the start-up registry, and ignores every action: it asks the store for one action
// type that nothing dispatches, so not even its queue wakes up. Each feature replaces its stand-in in
// the header that names it, with the same class name, constructible the same way.
class StandInMiddleware : public unaflow::BaseMiddleware<AppState>,
                          public unaflow::ReducibleMiddleware<AppState>,
                          public unaflow::EnvironmentMiddleware<AppState> {
public:
    StandInMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)) {}

    void reduce(const unaflow::AnyAction&, const AppState&) override {}
    std::vector<std::type_index> actionTypes() const override { return unaflow::actionTypesOf<NeverDispatched>(); }

private:
    struct NeverDispatched {
        friend bool operator==(const NeverDispatched&, const NeverDispatched&) = default;
    };
};

}  // namespace tessaloom
