/*
 * Requests and value changes meet in a shared State, whose continuation is set from refresh()
 * until the bound value falls.
 */
#include "ViewKit/PullToRefresh.h"

#include <utility>

namespace basekit {

PullToRefresh::PullToRefresh(unaflow::Binding<bool> isRefreshing, std::shared_ptr<unaflow::MainExecutor> main)
    : isRefreshing_(std::move(isRefreshing)), main_(std::move(main)), state_(std::make_shared<State>()) {
    state_->last = isRefreshing_.get();
}

void PullToRefresh::refresh(std::function<void()> completion) {
    // Something must stand for the waiting refresh even without a completion.
    state_->continuation = completion ? std::move(completion) : [] {};
    // Held weakly, so nothing is written once the State is gone.
    main_->postAfter(delay, [weak = std::weak_ptr<State>(state_), binding = isRefreshing_] {
        if (weak.lock()) binding.set(true);
    });
}

void PullToRefresh::valueChanged(bool value) {
    if (value == state_->last) return;
    state_->last = value;
    if (value || !state_->continuation) return;
    // Emptied before the call, so a completion that calls refresh() keeps its new continuation.
    auto continuation = std::exchange(state_->continuation, nullptr);
    continuation();
}

}  // namespace basekit
