#include "UnaflowCore/runtime/Timer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "UnaflowCore/runtime/SteadyClock.h"
#include "UnaflowCore/errors/UncaughtError.h"

namespace unaflow {

struct Timer::State {
    struct Entry {
        Clock::time_point due;
        std::uint64_t sequence;
        std::function<void()> fire;
    };
    // Min-heap on (due, sequence): equal due times fire in scheduling order.
    static bool later(const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Entry> heap;
    std::uint64_t nextSequence = 0;
    bool stopping = false;
    std::thread thread;

    // Pops the earliest entry if it is due at `now`. One at a time, so that an entry scheduled by a
    // callback still fires in its place among the others.
    std::optional<Entry> takeDueLocked(Clock::time_point now) {
        if (heap.empty() || heap.front().due > now) return std::nullopt;
        std::pop_heap(heap.begin(), heap.end(), later);
        Entry entry = std::move(heap.back());
        heap.pop_back();
        return entry;
    }
};

namespace {

void fire(Timer::State::Entry& entry) {
    try {
        entry.fire();
    } catch (...) {
        reportUncaughtError("timer", std::current_exception());
    }
    entry.fire = nullptr;  // release the captures outside the timer's lock
}

void runRealClock(const std::shared_ptr<Timer::State>& state, const std::shared_ptr<Clock>& clock) {
    std::unique_lock lock(state->mutex);
    while (!state->stopping) {
        if (state->heap.empty()) {
            state->wake.wait(lock);
            continue;
        }
        const auto now = clock->now();
        auto due = state->takeDueLocked(now);
        if (!due) {
            // Measured on the steady clock, so a clock other than the steady one still works.
            const auto wait = state->heap.front().due - now;
            state->wake.wait_until(lock, std::chrono::steady_clock::now() + wait);
            continue;
        }
        lock.unlock();
        fire(*due);
        due.reset();
        lock.lock();
    }
}

}  // namespace

Timer::Timer(std::shared_ptr<Clock> clock) : clock_(std::move(clock)), state_(std::make_shared<State>()) {}

std::shared_ptr<Timer> Timer::create(std::shared_ptr<Clock> clock) {
    if (!clock) clock = SteadyClock::shared();
    std::shared_ptr<Timer> timer(new Timer(clock));
    if (!clock->adoptTimer(timer)) {
        timer->state_->thread = std::thread([state = timer->state_, clock] { runRealClock(state, clock); });
    }
    return timer;
}

std::shared_ptr<Timer> Timer::shared() {
    static const auto timer = create(SteadyClock::shared());
    return timer;
}

Timer::~Timer() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->heap.clear();
    }
    state_->wake.notify_all();
    if (state_->thread.joinable()) {
        // A callback may release the last owner of this timer on the timer's own thread.
        if (state_->thread.get_id() == std::this_thread::get_id()) {
            state_->thread.detach();
        } else {
            state_->thread.join();
        }
    }
}

void Timer::schedule(Clock::time_point due, std::function<void()> fire) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->heap.push_back({due, state_->nextSequence++, std::move(fire)});
        std::push_heap(state_->heap.begin(), state_->heap.end(), State::later);
    }
    state_->wake.notify_all();
}

void Timer::fireDue(Clock::time_point now) {
    for (;;) {
        std::optional<State::Entry> due;
        {
            std::lock_guard lock(state_->mutex);
            due = state_->takeDueLocked(now);
        }
        if (!due) return;
        fire(*due);
    }
}

}  // namespace unaflow
