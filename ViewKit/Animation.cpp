#include "ViewKit/Animation.h"

namespace basekit {

namespace {
thread_local std::optional<Animation> current;
}

void withAnimation(const Animation& animation, const std::function<void()>& work) {
    // Restored on the way out, also when work throws, so nesting behaves like a stack.
    struct Restore {
        std::optional<Animation> previous;
        ~Restore() { current = previous; }
    } restore{current};
    current = animation;
    work();
}

std::optional<Animation> currentAnimation() { return current; }

}  // namespace basekit
