/*
 * Keeps the shown alert in a shared State, apart from the form's bound status, and moves values
 * between the two. reconcile() carries bound changes to the item, either at once or through
 * schedule(), and both ways end in State::setLocalAlert(), which notifies onItemChanged. setItem()
 * goes the other way and writes the user's change to the binding.
 */
#include "Unaflow/alerts/AlertModifier.h"

#include <utility>

namespace unaflow {

AlertModifier::AlertModifier(Binding<AlertStatus> alertStatus, std::shared_ptr<Executor> main,
                             std::function<void()> onItemChanged)
    : alertStatus_(std::move(alertStatus)), main_(std::move(main)), state_(std::make_shared<State>()) {
    state_->onItemChanged = std::move(onItemChanged);
    AlertStatus bound = alertStatus_.get();
    // Assigned directly, so onItemChanged does not fire during construction.
    if (bound.isPresented()) state_->localAlert = std::move(bound);
}

void AlertModifier::State::setLocalAlert(std::optional<AlertStatus> value) {
    if (localAlert == value) return;
    localAlert = std::move(value);
    if (onItemChanged) onItemChanged();
}

void AlertModifier::reconcile() {
    const AlertStatus bound = alertStatus_.get();
    const std::optional<AlertStatus>& local = state_->localAlert;
    if (!local) {
        // The binding can still return the status just closed; comparing it with alertToDissmiss
        // keeps that alert from reopening.
        if (bound.isPresented() && std::optional<AlertStatus>(bound) != state_->alertToDissmiss) schedule(true);
        return;
    }
    if (!bound.isPresented()) {
        schedule(false);
    } else if (!local->isPresented()) {
        state_->setLocalAlert(bound);
    } else if (*local != bound) {
        schedule(true);
    }
}

void AlertModifier::schedule(bool takeBoundStatus) {
    // The block reads the binding when it runs, so several evaluations before one turn end in the
    // newest status; it holds the state weakly, so a closed screen's modifier is not kept alive.
    main_->post([weak = std::weak_ptr<State>(state_), binding = alertStatus_, takeBoundStatus] {
        const auto state = weak.lock();
        if (!state) return;
        // A status dismissed since the post becomes a dismissed item, not an empty one.
        if (takeBoundStatus) state->setLocalAlert(binding.get());
        else state->setLocalAlert(std::nullopt);
    });
}

void AlertModifier::setItem(std::optional<AlertStatus> value) {
    const std::optional<AlertStatus> old = state_->localAlert;
    if (value != old) {
        if (value) {
            alertStatus_.set(*value);
        } else if (old && old->isPresented()) {
            state_->alertToDissmiss = old;
            alertStatus_.set(AlertStatus::dismissed());
        }
    }
    // Bypasses setLocalAlert(), so onItemChanged does not fire for the caller's own change.
    state_->localAlert = std::move(value);
}

Alert AlertModifier::alertContent(const AlertStatus& item) {
    if (const AlertBuilder::AlertStyle* style = item.status.style()) return AlertBuilder::buildAlert(*style);
    return Alert{};
}

}  // namespace unaflow
