#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Unaflow/alerts/Alert.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/runtime/Executor.h"

namespace unaflow {

// Keeps the alert on screen in step with a form's alert status, without showing one alert twice, and
// writes the user's closing back as a fresh dismissed status. The Qt presenter drives it; everything
// here runs on the main thread.
//
// `item()` is what the presenter shows (empty: no alert). The presenter calls reconcile() whenever the
// bound status may have changed, shows item() after every onItemChanged, and calls setItem(nullopt)
// when the user closes the alert. With L the item's status and S the bound one:
//   L none,      S dismissed -> nothing
//   L none,      S presented -> unless S is the status the user just closed, take S on the next turn
//   L any,       S dismissed -> empty the item on the next turn (no write-back)
//   L dismissed, S presented -> take S at once
//   L presented, S presented -> when they differ, take S on the next turn
// "Next turn" is one block posted to the main executor, which reads the bound status when it runs; a
// modifier destroyed before that turn is left alone. These updates never write to the binding.
class AlertModifier {
public:
    using AlertStatus = AlertBuilder::AlertStatus;

    // The item starts as the bound status when that is presented (shown at once), else empty.
    AlertModifier(Binding<AlertStatus> alertStatus, std::shared_ptr<Executor> main,
                  std::function<void()> onItemChanged = {});

    void reconcile();

    const std::optional<AlertStatus>& item() const { return state_->localAlert; }

    // A write through the item (the platform's): when the value changes, a present value is written
    // to the binding; an empty one (the user closed the alert) remembers the closed status and writes
    // a fresh dismissed status, unless the closed status was itself dismissed. Then the item is set.
    void setItem(std::optional<AlertStatus> value);

    // The last status the user closed; never cleared.
    const std::optional<AlertStatus>& alertToDissmiss() const { return state_->alertToDissmiss; }

    // What to show for an item: its style's alert when presented; for a dismissed item an alert with an
    // empty title, no message and no buttons.
    static Alert alertContent(const AlertStatus& item);

private:
    struct State {
        std::optional<AlertStatus> localAlert;
        std::optional<AlertStatus> alertToDissmiss;
        std::function<void()> onItemChanged;

        void setLocalAlert(std::optional<AlertStatus> value);
    };

    void schedule(bool takeBoundStatus);

    Binding<AlertStatus> alertStatus_;
    std::shared_ptr<Executor> main_;
    std::shared_ptr<State> state_;
};

}  // namespace unaflow
