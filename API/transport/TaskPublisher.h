#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Publisher.h"
#include "UnaflowCore/runtime/TaskPool.h"

namespace api {

// The publisher form of a blocking backend call. Cold: each subscription runs `work` anew on the
// shared task pool. It yields the one result and finishes, or fails with what `work` threw, on the
// task's thread (move it to your own queue with receiveOn). Cancelling the subscription requests the
// task's stop, which aborts the transfer in flight; nothing is delivered after the cancel.
template <class T>
unaflow::Publisher<T> taskPublisher(std::function<T(std::stop_token)> work) {
    return unaflow::Publisher<T>::create([work = std::move(work)](typename unaflow::Publisher<T>::SinkPtr sink) {
        auto task = unaflow::spawnTask([work, sink](std::stop_token stop) {
            std::optional<T> value;
            std::exception_ptr failure;
            try {
                value.emplace(work(stop));
            } catch (...) {
                failure = std::current_exception();
            }
            if (value) {
                sink->receive(std::move(*value));
                sink->receiveCompletion(std::nullopt);
            } else {
                sink->receiveCompletion(failure);
            }
        });
        return unaflow::Cancellable([task] { task.cancel(); });
    });
}

}  // namespace api
