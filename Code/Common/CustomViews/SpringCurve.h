#pragma once

namespace tessaloom {

// A spring without overshoot (damping fraction 1) as an easing curve: `response` is the period of
// the undamped spring in seconds. The motion never ends exactly, so the curve is cut where the
// spring is within a thousandth of its target and stretched to end at 1.
struct SpringCurve {
    double response = 0.5;

    // How long the motion runs, in seconds.
    double duration() const;
    // The progress, 0 to 1, after `fraction` (0 to 1, clamped) of duration().
    double value(double fraction) const;
};

}  // namespace tessaloom
