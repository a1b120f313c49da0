#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "UnaflowCore/store/EnvironmentStore.h"

namespace unaflow {

// Hands the live store of root state type State (the one created last) to `use`, at once, on the
// calling thread, and answers true; answers false without calling `use` when no such store exists.
template <class State>
bool useStore(const std::function<void(const std::shared_ptr<Store<State>>&)>& use) {
    std::shared_ptr<Store<State>> store;
    {
        std::lock_guard lock(detail::StoreRegistry<State>::mutex());
        store = detail::StoreRegistry<State>::current().lock();
    }
    if (!store) return false;
    use(store);
    return true;
}

}  // namespace unaflow
