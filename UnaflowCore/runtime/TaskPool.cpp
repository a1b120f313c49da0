#include "UnaflowCore/runtime/TaskPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include "UnaflowCore/errors/UncaughtError.h"

namespace unaflow {

struct TaskPool::State {
    struct Job {
        std::shared_ptr<TaskHandle::State> task;
        std::function<void(std::stop_token)> body;
    };

    std::string name;
    std::size_t maxIdle;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable threadsChanged;
    std::condition_variable settled;  // notified when the last task running or waiting has ended
    std::deque<Job> jobs;
    std::unordered_set<std::shared_ptr<TaskHandle::State>> running;
    std::size_t threads = 0;
    std::size_t idle = 0;
    bool stopping = false;
    // Every thread the pool started and has not joined yet, and those of them that have left their
    // loop (they are joined by the next spawn, or when the pool shuts down).
    std::vector<std::thread> workers;
    std::vector<std::thread::id> ended;
};

namespace {

// The pool whose task the current thread runs, if any.
thread_local const TaskPool::State* currentPool = nullptr;

void runTask(const std::string& context, TaskPool::State::Job& job) {
    {
        std::lock_guard lock(job.task->mutex);
        job.task->runner = std::this_thread::get_id();
    }
    std::exception_ptr error;
    try {
        job.body(job.task->stop.get_token());
    } catch (...) {
        error = std::current_exception();
        reportUncaughtError(context, error);
    }
    job.body = nullptr;  // release what the body captured before anyone learns the task is over
    {
        std::lock_guard lock(job.task->mutex);
        job.task->finished = true;
        job.task->error = error;
        job.task->runner = {};
    }
    job.task->finishedChanged.notify_all();
}

// Each thread keeps the shared state alive; the pool joins it once it has left its loop, so that the
// pool's end is the end of its threads (their thread-local data included), not just of their loops.
void workerLoop(const std::shared_ptr<TaskPool::State>& state) {
    const std::string context = "task on \"" + state->name + "\"";
    currentPool = state.get();
    std::unique_lock lock(state->mutex);
    for (;;) {
        ++state->idle;
        state->wake.wait(lock, [&] { return !state->jobs.empty() || state->stopping; });
        --state->idle;
        if (state->jobs.empty()) break;  // stopping, nothing left
        auto job = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->running.insert(job.task);
        if (state->stopping) job.task->stop.request_stop();
        lock.unlock();
        runTask(context, job);
        lock.lock();
        state->running.erase(job.task);
        job.task.reset();
        if (state->running.empty() && state->jobs.empty()) state->settled.notify_all();
        if (state->idle >= state->maxIdle && state->jobs.empty()) break;
    }
    --state->threads;
    state->ended.push_back(std::this_thread::get_id());
    state->threadsChanged.notify_all();
}

// Takes the threads that have left their loop (all of them with `all`) out of the state, for joining
// once the lock is released. Every thread listed as ended is among the workers, so the list empties.
// A thread never joins itself: one that would (the pool ended from its own task) is left detached.
std::vector<std::thread> takeEnded(TaskPool::State& state, bool all) {
    std::vector<std::thread> taken;
    auto& workers = state.workers;
    for (auto it = workers.begin(); it != workers.end();) {
        if (!all && std::find(state.ended.begin(), state.ended.end(), it->get_id()) == state.ended.end()) {
            ++it;
            continue;
        }
        if (it->get_id() == std::this_thread::get_id()) {
            it->detach();
        } else {
            taken.push_back(std::move(*it));
        }
        it = workers.erase(it);
    }
    state.ended.clear();
    return taken;
}

// Asks every task to stop, waits (without a limit, or at most `limit`) until no thread is in its loop,
// then joins the threads that have left it. True when every thread has ended.
bool stopAndJoin(TaskPool::State& state, std::optional<std::chrono::milliseconds> limit) {
    std::vector<std::thread> ended;
    bool allEnded = true;
    {
        std::unique_lock lock(state.mutex);
        state.stopping = true;
        for (const auto& task : state.running) task->stop.request_stop();
        for (const auto& job : state.jobs) job.task->stop.request_stop();
        state.wake.notify_all();
        const auto none = [&] { return state.threads == 0; };
        if (limit) {
            allEnded = state.threadsChanged.wait_for(lock, *limit, none);
        } else {
            state.threadsChanged.wait(lock, none);
        }
        ended = takeEnded(state, allEnded);
    }
    for (auto& thread : ended) thread.join();
    return allEnded;
}

}  // namespace

TaskPool::TaskPool(std::size_t maxIdleThreads, std::string name) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    state_->maxIdle = maxIdleThreads;
}

TaskPool::~TaskPool() { (void)stopAndJoin(*state_, std::nullopt); }

bool TaskPool::shutDown(std::chrono::milliseconds limit) { return stopAndJoin(*state_, limit); }

TaskHandle TaskPool::spawn(std::function<void(std::stop_token)> body) {
    auto task = std::make_shared<TaskHandle::State>();
    bool grow = false;
    std::vector<std::thread> ended;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) task->stop.request_stop();
        state_->jobs.push_back({task, std::move(body)});
        if (state_->jobs.size() > state_->idle) {
            grow = true;
            ++state_->threads;
            // Started under the lock, so that the pool knows every thread it may have to join.
            state_->workers.emplace_back([state = state_] { workerLoop(state); });
        }
        ended = takeEnded(*state_, false);
    }
    if (!grow) state_->wake.notify_one();
    for (auto& thread : ended) thread.join();
    return TaskHandle(std::move(task));
}

void TaskPool::waitForAll() const {
    if (currentPool == state_.get()) {
        throw std::logic_error("a task of \"" + state_->name + "\" cannot wait for every task of its own pool");
    }
    std::unique_lock lock(state_->mutex);
    state_->settled.wait(lock, [&] { return state_->running.empty() && state_->jobs.empty(); });
}

std::size_t TaskPool::threadCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->threads;
}

TaskPool& TaskPool::shared() {
    static TaskPool pool(std::max(4u, std::thread::hardware_concurrency()), "unaflow.shared-tasks");
    return pool;
}

TaskHandle spawnTask(std::function<void(std::stop_token)> body) { return TaskPool::shared().spawn(std::move(body)); }

TaskHandle spawnTask(TaskPool& pool, std::function<void(std::stop_token)> body) {
    return pool.spawn(std::move(body));
}

}  // namespace unaflow
