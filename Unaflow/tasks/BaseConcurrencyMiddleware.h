#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stop_token>
#include <utility>
#include <vector>

#include "Unaflow/middleware/AssertOnQueue.h"
#include "Unaflow/middleware/CancellationTable.h"
#include "Unaflow/tasks/ConcurrencyBlockEffect.h"
#include "Unaflow/tasks/ConcurrencyEffect.h"
#include "Unaflow/actions/DidCancelEffect.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/FileFunctionLine.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/Middleware.h"
#include "UnaflowCore/store/MiddlewareStatus.h"
#include "UnaflowCore/store/SourcePos.h"
#include "UnaflowCore/store/Store.h"
#include "UnaflowCore/runtime/TaskHandle.h"
#include "UnaflowCore/runtime/TaskPool.h"

namespace unaflow {

// The base of middlewares whose effects are blocking tasks (ConcurrencyEffect) rather than streams.
// Each task ends in exactly one dispatched action: its own (through mapAction), Actions::DidCancelEffect
// when it was cancelled, or Actions::Error (its localised description, addressed to the effect's id,
// not to the cancellation identifier) when it failed.
//
// Cancellation contract:
//   - Starting under an identifier whose task still runs does nothing; the running task goes on.
//   - cancel(id) asks the task to stop, frees the identifier at once and does not wait. The task
//     then reports DidCancelEffect when it returns or throws CancellationError, and nothing when it
//     throws another error; a result that comes after the cancel is never dispatched.
//   - A finished task removes only its own table entry: a task that ends after a newer one started
//     under the same identifier leaves the newer one's entry (and its cancellability) alone.
//   - Releasing the middleware does not cancel its tasks; they run to their end and dispatch nothing.
// A task's report is dispatched, and then its entry removed, in one synchronous block on queue();
// start and cancel from blocks on that queue too (debug builds stop the program otherwise).
//
// Tasks run on the shared TaskPool unless the middleware is given one. A pool of its own lets tests
// and an orderly quit cancel every task (cancelAll() on the queue) and then wait for all of them
// (TaskPool::waitForAll(), from a thread outside the queue). The pool must outlive the middleware's
// tasks: destroying a pool waits for its tasks, so owning it beside the middleware is enough.
//
// Always own a middleware by std::shared_ptr (registration does): tasks refer to it weakly.
template <class State>
class BaseConcurrencyMiddleware : public Middleware<State> {
public:
    // Turns the task's action into the action to dispatch; empty means "unchanged".
    using MapAction = std::function<AnyAction(const AnyAction&)>;

    BaseConcurrencyMiddleware(std::shared_ptr<Store<State>> store, std::shared_ptr<DispatchQueue> queue,
                              TaskPool& pool = TaskPool::shared())
        : Middleware<State>(std::move(store), std::move(queue)), pool_(&pool) {}

    MiddlewareStatus status(const State&) const override { return MiddlewareStatus::active; }

    // Runs `block(id, stop)` as a task under `cancelation`; its outcome is dispatched with `position`.
    template <Hashable Id, class Block>
        requires std::invocable<Block&, const Id&, std::stop_token> &&
                 std::convertible_to<std::invoke_result_t<Block&, const Id&, std::stop_token>, AnyAction>
    void execute(Id id, AnyHashable cancelation, Block block, SourcePos position = std::source_location::current()) {
        ConcurrencyBlockEffect<Id> effect(
            std::move(id),
            [block = std::move(block)](const Id& identifier, std::stop_token stop) mutable -> AnyAction {
                return AnyAction(block(identifier, std::move(stop)));
            },
            std::move(position));
        execute(std::move(effect), std::move(cancelation));
    }

    // Runs `effect` as a task under `cancelation`; its outcome is dispatched with the effect's own
    // position when it carries one (FileFunctionLine), else `position`.
    template <ConcurrencyEffect E>
    void execute(E effect, AnyHashable cancelation, MapAction mapAction = {},
                 SourcePos position = std::source_location::current()) {
        detail::assertOnQueue(this->queue(), "BaseConcurrencyMiddleware::execute");
        SourcePos dispatchAt = dispatchPosition(effect, std::move(position));
        const std::weak_ptr<Middleware<State>> weak = this->weak_from_this();

        // The task starts while the table is locked for the insertion, so that it cannot look for its
        // entry before the entry is stored.
        tasks_.insertIfAbsent(cancelation, [&](Token token) {
            return spawnTask(*pool_, [weak, key = cancelation, token, effect = std::move(effect), mapAction = std::move(mapAction),
                                             dispatchAt = std::move(dispatchAt)](std::stop_token stop) mutable {
                Outcome outcome = runEffect(effect, stop);
                finish(weak, key, token, stop, std::move(outcome), mapAction, dispatchAt);
            });
        });
    }

    // Answers true when a task was running under `cancelation`: it is asked to stop and the
    // identifier is free again; false when none was, or when its report is being dispatched.
    bool cancel(const AnyHashable& cancelation) override {
        detail::assertOnQueue(this->queue(), "BaseConcurrencyMiddleware::cancel");
        const auto handle = tasks_.take(cancelation);
        if (!handle) return false;
        handle->cancel();
        return true;
    }

    // Cancels the task of every identifier present now, as cancel() does.
    void cancelAll() override {
        detail::assertOnQueue(this->queue(), "BaseConcurrencyMiddleware::cancelAll");
        for (const TaskHandle& handle : tasks_.takeAll()) handle.cancel();
    }

    // The identifiers of the tasks running now.
    std::vector<AnyHashable> cancelations() const { return tasks_.keys(); }

    // The task running under `cancelation` (an empty handle when none), for whoever must wait for it
    // (shut-down, tests). Wait only from a thread that runs no block of this middleware's queue.
    TaskHandle runningTask(const AnyHashable& cancelation) const {
        return tasks_.find(cancelation).value_or(TaskHandle());
    }

    // The pool the tasks run on.
    TaskPool& taskPool() const { return *pool_; }

protected:
    // Runs the tasks started from now on on `pool`, for a middleware whose environment (set after
    // construction) names a pool of its own. Call it on queue(), as execute() is.
    void setTaskPool(TaskPool& pool) {
        detail::assertOnQueue(this->queue(), "BaseConcurrencyMiddleware::setTaskPool");
        pool_ = &pool;
    }

private:
    // An entry is sealed while its task's report is dispatched: too late to cancel then.
    using Tasks = CancellationTable<TaskHandle>;
    using Token = Tasks::Token;

    // How perform() ended: with its action, with CancellationError, or with another error (then
    // `action` is the Actions::Error to report).
    struct Outcome {
        enum class Kind { returned, cancelled, failed } kind;
        std::optional<AnyAction> action;
    };

    template <class E>
    static Outcome runEffect(E& effect, const std::stop_token& stop) {
        try {
            return Outcome{Outcome::Kind::returned, AnyAction(effect.perform(stop))};
        } catch (const CancellationError&) {
            return Outcome{Outcome::Kind::cancelled, std::nullopt};
        } catch (...) {
            return Outcome{Outcome::Kind::failed,
                           AnyAction(Actions::Error(localizedDescription(std::current_exception()), AnyHashable(identifierOf(effect))))};
        }
    }

    // Dispatches the task's report, then frees its entry, in one block on the queue. Whether the task
    // counts as cancelled is decided there, under the lock, and from then on cancel() no longer takes
    // the task: a cancel() that answered true is always followed by DidCancelEffect (or by nothing, for
    // a failure) and never by the task's result, one that answered false by the result.
    static void finish(const std::weak_ptr<Middleware<State>>& weak, const AnyHashable& key, Token token,
                       const std::stop_token& stop, Outcome outcome, const MapAction& mapAction, const SourcePos& position) {
        const auto alive = weak.lock();
        if (!alive) return;  // released: the task ends without a report
        auto* self = static_cast<BaseConcurrencyMiddleware*>(alive.get());
        const auto queue = alive->queue();
        if (!queue) return;
        queue->sync([&] {
            // The entry goes whatever happens here: a mapAction or a store that throws must not leave
            // the identifier taken, and every later start under it ignored, for good.
            struct EntryRemoval {
                Tasks& tasks;
                const AnyHashable& key;
                Token token;
                // Only the entry of this start: a newer start under the same key keeps its own.
                ~EntryRemoval() { tasks.remove(key, token); }
            } removal{self->tasks_, key, token};
            // Sealing fails when cancel() took the entry; once sealed, cancel() leaves it alone.
            const bool cancelled = !self->tasks_.seal(key, token) || stop.stop_requested();
            std::optional<AnyAction> report;
            switch (outcome.kind) {
                case Outcome::Kind::returned:
                    if (cancelled) report = AnyAction(Actions::DidCancelEffect(key));
                    else report = mapAction ? mapAction(*outcome.action) : std::move(*outcome.action);
                    break;
                case Outcome::Kind::cancelled:
                    report = AnyAction(Actions::DidCancelEffect(key));
                    break;
                case Outcome::Kind::failed:
                    if (!cancelled) report = std::move(outcome.action);
                    break;
            }
            if (report) self->dispatch(std::move(*report), position);
        });
    }

    void dispatch(AnyAction action, const SourcePos& position) const {
        if (const auto store = this->store()) store->dispatch(std::move(action), ActionPriority::Default, position);
    }

    Tasks tasks_;
    TaskPool* pool_;
};

}  // namespace unaflow
