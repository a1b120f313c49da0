/*
 * Clamps a delay in seconds, then rounds it to clock ticks.
 */
#include "Unaflow/middleware/Delay.h"

#include <algorithm>
#include <chrono>

namespace unaflow::detail {

Clock::duration delayInterval(double seconds) {
    constexpr double longest = 1e9;
    // The negated test also catches NaN, which compares false.
    if (!(seconds > 0)) return Clock::duration::zero();
    return std::chrono::round<Clock::duration>(std::chrono::duration<double>(std::min(seconds, longest)));
}

}  // namespace unaflow::detail
