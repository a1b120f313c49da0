#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/errors/Fatal.h"

namespace unaflow::detail {

// Debug builds stop the program when a middleware starts or cancels an effect outside a block of its
// own queue. The bases rely on that queue to order those calls against the effects' deliveries: a
// cancel from another thread can let an action through after its DidCancelEffect. Release builds
// check nothing.
inline void assertOnQueue([[maybe_unused]] const std::shared_ptr<DispatchQueue>& queue,
                          [[maybe_unused]] std::string_view call) {
#ifndef NDEBUG
    if (queue && !queue->isCurrent()) {
        fatal(std::string(call) + " called outside a block of the middleware's queue \"" + queue->label() +
              "\"; call it from that queue (queue()->async or queue()->sync)");
    }
#endif
}

}  // namespace unaflow::detail
