#include "Code/Common/CustomViews/SpringCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaloom {

namespace {

// Where (1 + x)·e^(−x) falls to 0.001: the spring's remaining distance in units of its angular time.
constexpr double springSettledPhase = 9.2334;

double criticallyDamped(double phase) { return 1.0 - (1.0 + phase) * std::exp(-phase); }

}  // namespace

double SpringCurve::duration() const {
    const double angular = 2.0 * std::numbers::pi / response;
    return springSettledPhase / angular;
}

double SpringCurve::value(double fraction) const {
    if (!(fraction > 0.0)) return 0.0;
    if (fraction >= 1.0) return 1.0;
    return std::min(1.0, criticallyDamped(fraction * springSettledPhase) / criticallyDamped(springSettledPhase));
}

}  // namespace tessaloom
