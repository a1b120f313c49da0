/*
 * Routes a fatal message to the installed handler, if there is one, and then aborts. The handler
 * lives in a single mutex-guarded slot shared by raise() and setHandler(); a handler avoids the
 * abort only by leaving raise() another way, such as throwing.
 */
#include "Platform/FatalError.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform {

namespace {

[[noreturn]] void writeAndAbort(const std::string& message) {
    std::fprintf(stderr, "Fatal error: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

struct HandlerSlot {
    std::mutex mutex;
    FatalError::Handler handler;
};

HandlerSlot& slot() {
    static HandlerSlot instance;
    return instance;
}

}  // namespace

void FatalError::raise(std::string_view message) {
    Handler handler;
    {
        auto& current = slot();
        std::lock_guard lock(current.mutex);
        // Copied so that it runs with the mutex free; a handler that calls setHandler() would
        // otherwise deadlock.
        handler = current.handler;
    }
    const std::string text(message);
    if (handler) {
        handler(text);
    }
    // Also reached when a replaced handler returns: the caller cannot go on.
    writeAndAbort(text);
}

FatalError::Handler FatalError::setHandler(Handler handler) {
    auto& current = slot();
    std::lock_guard lock(current.mutex);
    return std::exchange(current.handler, std::move(handler));
}

}  // namespace platform
