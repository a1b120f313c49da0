#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom {

// Refreshes the stored user from the backend on Actions::LoadUserInfo, with the stored token as it is
// (empty when signed out). A success dispatches one group holding Actions::DidLoadItem<User> for the
// root flow, which UserForm stores. A failure, a 401 included, only prints its text as one line on
// standard output: no alert, no sign-out, no retry; the next LoadUserInfo tries again.
//
// A newer LoadUserInfo cancels the request in flight and replaces it: only the newest request's
// answer is ever dispatched. The request and its answers are handled on this middleware's queue, so
// the one handle needs no lock.
class LoadUserMiddleware final : public unaflow::BaseMiddleware<AppState>,
                                 public unaflow::ReducibleMiddleware<AppState>,
                                 public unaflow::EnvironmentMiddleware<AppState> {
public:
    LoadUserMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)) {}

    void reduce(const unaflow::AnyAction& action, const AppState& state) override;
    // Actions::LoadUserInfo alone.
    std::vector<std::type_index> actionTypes() const override;

    // Whether a request is on its way.
    bool isLoading() const { return loading_.load(std::memory_order_acquire); }

private:
    void finish(std::uint64_t request);

    unaflow::Cancellable cancellable_;
    std::uint64_t latest_ = 0;  // the number of the newest request
    std::atomic<bool> loading_{false};
};

}  // namespace tessaloom
