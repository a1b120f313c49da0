#pragma once

#include <optional>

namespace unaflow {

// The receiving end of a subscription, as a publisher's source sees it.
//
// The contract every source keeps: calls to one sink never overlap (they may come from different
// threads, one after the other); at most one completion, and nothing after it. A completion holding
// an error is a failure; an empty one means the stream finished.
template <class T, class E>
class Sink {
public:
    virtual ~Sink() = default;
    virtual void receive(T value) = 0;
    virtual void receiveCompletion(std::optional<E> failure) = 0;
};

}  // namespace unaflow
