#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Modules/Root/AppState.h"
#include "Unaflow/middleware/BaseMiddleware.h"
#include "Unaflow/middleware/EnvironmentMiddleware.h"
#include "UnaflowCore/store/ReducibleMiddleware.h"

namespace tessaloom::testing {

// Records every action the store hands it (each member of a group on its own), in order.
class RecordingAppMiddleware final : public unaflow::BaseMiddleware<AppState>,
                                     public unaflow::ReducibleMiddleware<AppState>,
                                     public unaflow::EnvironmentMiddleware<AppState> {
public:
    RecordingAppMiddleware(std::shared_ptr<unaflow::Store<AppState>> store, std::shared_ptr<unaflow::DispatchQueue> queue)
        : BaseMiddleware(std::move(store), std::move(queue)) {
        lastMade_ = this;
    }

    // The one made last (registered through subscribeAsync, where nobody else gets the pointer); the
    // store that owns it keeps it alive.
    static RecordingAppMiddleware* lastMade() { return lastMade_; }

    void reduce(const unaflow::AnyAction& action, const AppState&) override {
        {
            const std::lock_guard lock(mutex_);
            actions_.push_back(action);
        }
        arrived_.notify_all();
    }

    std::vector<unaflow::AnyAction> actions() const {
        const std::lock_guard lock(mutex_);
        return actions_;
    }

    // Waits until `done` holds for the recorded actions. The limit is a safety net for a broken test
    // (a missing action), not a measurement.
    bool waitUntil(const std::function<bool(const std::vector<unaflow::AnyAction>&)>& done,
                   std::chrono::seconds limit = std::chrono::seconds(20)) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return done(actions_); });
    }

    template <class A>
    static std::size_t count(const std::vector<unaflow::AnyAction>& actions) {
        std::size_t found = 0;
        for (const auto& action : actions) found += action.as<A>() ? 1 : 0;
        return found;
    }

    // `actions` without those of type A, in order.
    template <class A>
    static std::vector<unaflow::AnyAction> without(const std::vector<unaflow::AnyAction>& actions) {
        std::vector<unaflow::AnyAction> kept;
        for (const auto& action : actions) {
            if (!action.as<A>()) kept.push_back(action);
        }
        return kept;
    }

private:
    static inline std::atomic<RecordingAppMiddleware*> lastMade_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<unaflow::AnyAction> actions_;
};

}  // namespace tessaloom::testing
