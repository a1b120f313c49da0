/*
 * Reads std::chrono::steady_clock through an instance that shared() creates on its first call.
 */
#include "UnaflowCore/runtime/SteadyClock.h"

namespace unaflow {

Clock::time_point SteadyClock::now() const { return std::chrono::steady_clock::now(); }

std::shared_ptr<SteadyClock> SteadyClock::shared() {
    static const auto clock = std::make_shared<SteadyClock>();
    return clock;
}

}  // namespace unaflow
