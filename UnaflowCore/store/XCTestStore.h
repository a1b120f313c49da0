#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "UnaflowCore/store/ActionLogger.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/runtime/Timer.h"

namespace unaflow {

// The store of middleware and container tests: a real EnvironmentStore whose main executor and
// pool are ManualExecutors and whose timers run on a ManualClock, so that everything asynchronous
// (middleware blocks, logging, state-changed notifications, delayed work) runs on the test's own
// thread, in order, when the test calls runUntilIdle(), and time moves only with advance(). It records
// every reduced action (each group member on its own) with its position and its description.
template <class State>
class XCTestStore {
public:
    explicit XCTestStore(State initial = State{}, std::vector<std::shared_ptr<ActionLogger>> loggers = {})
        : clock_(std::make_shared<ManualClock>()),
          main_(std::make_shared<ManualExecutor>(clock_)),
          pool_(std::make_shared<ManualExecutor>(clock_)),
          recorder_(std::make_shared<Recorder>()) {
        loggers.insert(loggers.begin(), recorder_);
        store_ = EnvironmentStore<State>::create(std::move(initial), std::move(loggers),
                                                 StoreRuntime{main_, pool_, Timer::create(clock_)});
    }

    // Releases the store (and with it the middlewares), then runs the blocks still queued, which
    // find their middlewares gone; an undrained manual pool would keep its queues alive for good.
    ~XCTestStore() {
        store_.reset();
        runUntilIdle();
    }
    XCTestStore(const XCTestStore&) = delete;
    XCTestStore& operator=(const XCTestStore&) = delete;

    const std::shared_ptr<EnvironmentStore<State>>& store() const { return store_; }
    // What a middleware under test is given as its store.
    std::shared_ptr<Store<State>> dispatcher() const { return store_->dispatcher(); }
    std::shared_ptr<const State> state() const { return store_->state(); }
    ManualExecutor& main() const { return *main_; }
    ManualExecutor& pool() const { return *pool_; }
    ManualClock& clock() const { return *clock_; }

    void dispatch(AnyAction action, ActionPriority priority = ActionPriority::Default,
                  SourcePos position = SourceLocation::current()) {
        store_->dispatchAction(std::move(action), priority, std::move(position));
    }

    // Calls `build` with the store and attaches the middleware it returns (EnvironmentStore::subscribe).
    void subscribe(const typename EnvironmentStore<State>::MiddlewareBuilder& build) { store_->subscribe(build); }

    // A serial queue on the test pool, as a registration makes for a middleware.
    std::shared_ptr<DispatchQueue> makeSerialQueue(std::string label) const { return store_->makeSerialQueue(std::move(label)); }

    // Makes M with this store and a queue labelled `label`, plus `args`, and attaches it.
    template <class M, class... Args>
    std::shared_ptr<M> attach(std::string label, Args&&... args) {
        auto middleware = std::make_shared<M>(dispatcher(), makeSerialQueue(std::move(label)), std::forward<Args>(args)...);
        store_->attach(middleware);
        return middleware;
    }

    // Runs the pool and the main executor until neither has anything left; returns how many blocks ran.
    std::size_t runUntilIdle() {
        std::size_t total = 0;
        for (;;) {
            const std::size_t ran = pool_->drain() + main_->drain();
            if (ran == 0) return total;
            total += ran;
        }
    }

    // Moves the clock forward (firing due timers), then runs until idle.
    std::size_t advance(Clock::duration step) {
        clock_->advance(step);
        return runUntilIdle();
    }

    // Every action reduced so far, in reduction order; complete after runUntilIdle().
    std::vector<LoggingAction> reducedActions() const { return recorder_->actions(); }
    // The descriptions of those actions, as the standard descriptor makes them.
    std::vector<std::string> reducedDescriptions() const { return recorder_->descriptions(); }
    // The reduced actions of type A.
    template <class A>
    std::vector<A> reduced() const {
        std::vector<A> found;
        for (const auto& logged : recorder_->actions()) {
            if (const A* action = logged.value.template as<A>()) found.push_back(*action);
        }
        return found;
    }
    void clearReducedActions() { recorder_->clear(); }

private:
    class Recorder final : public ActionLogger {
    public:
        std::vector<std::shared_ptr<const ActionFilter>> actionFilters() const override { return {ActionFilter::verbose()}; }
        std::shared_ptr<const ActionDescriptor> actionDescriptor() const override { return descriptor_; }
        void log(const LoggingAction& action, const std::string& description) override {
            std::lock_guard lock(mutex_);
            actions_.push_back(action);
            descriptions_.push_back(description);
        }
        std::vector<LoggingAction> actions() const {
            std::lock_guard lock(mutex_);
            return actions_;
        }
        std::vector<std::string> descriptions() const {
            std::lock_guard lock(mutex_);
            return descriptions_;
        }
        void clear() {
            std::lock_guard lock(mutex_);
            actions_.clear();
            descriptions_.clear();
        }

    private:
        const std::shared_ptr<const ActionDescriptor> descriptor_ = std::make_shared<StringDescribingActionDescriptor>();
        mutable std::mutex mutex_;
        std::vector<LoggingAction> actions_;
        std::vector<std::string> descriptions_;
    };

    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<ManualExecutor> main_;
    std::shared_ptr<ManualExecutor> pool_;
    std::shared_ptr<Recorder> recorder_;
    std::shared_ptr<EnvironmentStore<State>> store_;
};

}  // namespace unaflow
