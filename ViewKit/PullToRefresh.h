#pragma once

#include <functional>
#include <memory>

#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/runtime/MainExecutor.h"

namespace basekit {

// Connects a refresh gesture to a Boolean the screen's state owns. Widgets have no built-in refresh
// gesture, so any widget triggers it (a button, a pull past the top of a list): refresh() writes
// true into the binding 1.0 s later (on the main executor's clock), and the refresh ends, calling
// its completion, when the binding goes from true to false. Call valueChanged() with the bound value
// whenever it may have changed (with every new props); it acts only on a real change.
class PullToRefresh {
public:
    static constexpr auto delay = std::chrono::seconds(1);

    PullToRefresh(unaflow::Binding<bool> isRefreshing, std::shared_ptr<unaflow::MainExecutor> main);

    // Starts a refresh; `completion` runs once it ends. A refresh started while one waits replaces
    // the waiting one's completion, which then never runs.
    void refresh(std::function<void()> completion = {});
    void valueChanged(bool value);

    bool isWaiting() const { return static_cast<bool>(state_->continuation); }

private:
    struct State {
        std::function<void()> continuation;
        bool last = false;
    };
    unaflow::Binding<bool> isRefreshing_;
    std::shared_ptr<unaflow::MainExecutor> main_;
    std::shared_ptr<State> state_;
};

}  // namespace basekit
