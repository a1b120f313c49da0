#pragma once

#include "UnaflowCore/runtime/Never.h"
#include "UnaflowCore/runtime/Promise.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/store/Store.h"

namespace unaflow::Publishers {

// A one-shot publisher of the store's state: the state is read once, when the publisher is made, and
// every subscriber, however late, receives that same value and then the end, on its own thread.
// (The store's state is an immutable snapshot readable from any thread, so reading it needs no hop to
// another executor.)
template <class State>
Publisher<State, Never> IsolatedState(const Store<State>& store) {
    return Publisher<State, Never>::future([&store](Promise<State, Never> promise) { promise.succeed(*store.state()); });
}

}  // namespace unaflow::Publishers
