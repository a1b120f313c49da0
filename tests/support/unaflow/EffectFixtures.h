#pragma once

// A small store state and hand-driven effect streams for the middleware tests.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/actions/DidCancelEffect.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Never.h"
#include "UnaflowCore/runtime/Sink.h"
#include "unaflow/ManualSource.h"
#include "unaflow/TestActions.h"

namespace effecttest {

using unaflowtest::Increment;

struct Note {
    std::string text;
    friend bool operator==(const Note&, const Note&) = default;
};

// What the effects reported, as a form would keep it.
struct Board {
    int count = 0;
    int cancels = 0;
    std::vector<std::string> notes;

    void reduce(const unaflow::AnyAction& action) {
        if (const auto* increment = action.as<Increment>()) count += increment->by;
        if (const auto* note = action.as<Note>()) notes.push_back(note->text);
        if (action.is<unaflow::Actions::DidCancelEffect>()) ++cancels;
    }
    friend bool operator==(const Board&, const Board&) = default;
};

struct State {
    Board board;
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(board);
    }
    friend bool operator==(const State&, const State&) = default;
};

// An effect stream the test drives by hand; it counts subscriptions and cancels.
using ManualStream = unaflowtest::ManualSource<unaflow::AnyAction, unaflow::Never>;

// Everything a subscription received: the actions, then whether the stream ended.
struct Received {
    std::vector<unaflow::AnyAction> actions;
    bool finished = false;
};

template <class Stream>
std::shared_ptr<Received> collect(const Stream& stream, unaflow::Cancellable& handle) {
    auto received = std::make_shared<Received>();
    handle = stream.sink([received](unaflow::AnyAction action) { received->actions.push_back(std::move(action)); },
                         [received](std::optional<unaflow::Never>) { received->finished = true; });
    return received;
}

}  // namespace effecttest
