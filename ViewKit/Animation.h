#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace basekit {

// How a change should be animated. Widgets have no implicit animation of state changes, so this is a
// request a component may honour: work run inside withAnimation() can read currentAnimation() and
// animate what it changes (a QPropertyAnimation over the same duration), or ignore it.
struct Animation {
    enum class Curve { easeInOut, linear };
    std::chrono::milliseconds duration{350};
    Curve curve = Curve::easeInOut;
    bool repeatsForever = false;

    static Animation defaultAnimation() { return Animation{}; }
    static Animation linear(std::chrono::milliseconds duration) { return Animation{duration, Curve::linear, false}; }

    friend bool operator==(const Animation&, const Animation&) = default;
};

// Runs `work` with `animation` as the current one (on this thread, for the duration of the call).
void withAnimation(const Animation& animation, const std::function<void()>& work);
// The animation of the innermost withAnimation() running on this thread, if any.
std::optional<Animation> currentAnimation();

}  // namespace basekit
