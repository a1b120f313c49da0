/*
 * Supplies two simple actions, a state that adds up what it is given, a stream that tests feed by
 * hand, and a recorder for what comes out of it. A test subscribes through collect, pushes actions
 * with send and finish, then compares the recorded actions or the state by value. Copies of a
 * stream share one mutex-guarded block, which holds the sinks and the counts.
 */
#pragma once

// A small store state and hand-driven effect streams for the middleware tests.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/DidCancelEffect.h"
#include "Unaflow/EffectStream.h"
#include "Unaflow/Error.h"
#include "UnaflowCore/AnyAction.h"
#include "UnaflowCore/Cancellable.h"
#include "UnaflowCore/Sink.h"

namespace effecttest {

struct Increment {
    int by = 1;
    friend bool operator==(const Increment&, const Increment&) = default;
};

struct Note {
    std::string text;
    friend bool operator==(const Note&, const Note&) = default;
};

// What the effects reported, as a form would keep it.
struct Board {
    int count = 0;
    int cancels = 0;
    std::vector<std::string> notes;

    // The checks are independent, and an action of another type leaves the board as it was.
    void reduce(const unaflow::AnyAction& action) {
        if (const auto* increment = action.as<Increment>()) count += increment->by;
        if (const auto* note = action.as<Note>()) notes.push_back(note->text);
        if (action.is<Actions::DidCancelEffect>()) ++cancels;
    }
    friend bool operator==(const Board&, const Board&) = default;
};

struct State {
    Board board;
    // Hands out the parts by reference so that a visitor can change them. A part added to the
    // state has to be visited here as well.
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(board);
    }
    friend bool operator==(const State&, const State&) = default;
};

// An effect stream the test drives by hand; it counts subscriptions and cancels.
class ManualStream {
public:
    unaflow::EffectStream publisher() const {
        // Captures the shared block and not the stream object, so a publisher or a handle keeps
        // working after the stream object is gone.
        return unaflow::EffectStream::create([state = state_](std::shared_ptr<unaflow::Sink<unaflow::AnyAction, unaflow::Never>> sink) {
            std::lock_guard lock(state->mutex);
            ++state->subscriptions;
            state->sinks.push_back(std::move(sink));
            // Cancelling is only counted. The sink stays in the list, so a later send still
            // reaches it and dropping the action is up to the receiving side.
            return unaflow::Cancellable([state] {
                std::lock_guard lock(state->mutex);
                ++state->cancels;
            });
        });
    }
    void send(const unaflow::AnyAction& action) const {
        for (const auto& sink : sinks()) sink->receive(action);
    }
    void finish() const {
        for (const auto& sink : sinks()) sink->receiveCompletion(std::nullopt);
    }
    int subscriptions() const {
        std::lock_guard lock(state_->mutex);
        return state_->subscriptions;
    }
    int cancels() const {
        std::lock_guard lock(state_->mutex);
        return state_->cancels;
    }

private:
    struct Shared {
        mutable std::mutex mutex;
        std::vector<std::shared_ptr<unaflow::Sink<unaflow::AnyAction, unaflow::Never>>> sinks;
        int subscriptions = 0;
        int cancels = 0;
    };
    // Returns a copy so that the lock is released before a sink is called. A sink that subscribes
    // or cancels in response takes the same non-recursive mutex and would otherwise deadlock.
    std::vector<std::shared_ptr<unaflow::Sink<unaflow::AnyAction, unaflow::Never>>> sinks() const {
        std::lock_guard lock(state_->mutex);
        return state_->sinks;
    }
    std::shared_ptr<Shared> state_ = std::make_shared<Shared>();
};

// Everything a subscription received: the actions, then whether the stream ended.
struct Received {
    std::vector<unaflow::AnyAction> actions;
    bool finished = false;
};

template <class Stream>
std::shared_ptr<Received> collect(const Stream& stream, unaflow::Cancellable& handle) {
    auto received = std::make_shared<Received>();
    // Both callbacks share ownership of the record, so it stays readable whatever happens to the
    // handle. It has no lock of its own, so read it once deliveries have stopped.
    handle = stream.sink([received](unaflow::AnyAction action) { received->actions.push_back(std::move(action)); },
                         [received](std::optional<unaflow::Never>) { received->finished = true; });
    return received;
}

}  // namespace effecttest
