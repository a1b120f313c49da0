#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QObject>
#include <QPointer>

#include "Modules/Root/AppState.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/store/EnvironmentStore.h"

// What the account screens' containers give their components besides the store's field bindings
// (EnvironmentStore::binding). All of it holds the store weakly: a binding or action that outlives
// the store does nothing.
namespace tessaloom {

// The alert of the form held in `form` (every account form keeps it as `alert`): reads the store's
// current status; a write (the user closing the alert) dispatches Actions::UpdateAlertStatus for the
// screen's flow, which is the only address the form listens to.
template <class Form>
unaflow::Binding<unaflow::AlertBuilder::AlertStatus> accountAlertBinding(const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store, Form AppState::*form, Flows::Id flowId) {
    const std::weak_ptr<unaflow::EnvironmentStore<AppState>> weak = store;
    return unaflow::Binding<unaflow::AlertBuilder::AlertStatus>(
        [weak, form] {
            const auto alive = weak.lock();
            return alive ? ((*alive->state()).*form).alert : unaflow::AlertBuilder::AlertStatus::dismissed();
        },
        [weak, flowId = std::move(flowId)](const unaflow::AlertBuilder::AlertStatus& status) {
            if (const auto alive = weak.lock()) alive->dispatch(unaflow::Actions::UpdateAlertStatus(status, flowId));
        });
}

// A value read from the store's current state at every read; writes are ignored.
template <class V>
unaflow::Binding<V> stateBinding(const std::shared_ptr<unaflow::EnvironmentStore<AppState>>& store, std::function<V(const AppState&)> read) {
    const std::weak_ptr<unaflow::EnvironmentStore<AppState>> weak = store;
    return unaflow::Binding<V>::readOnly([weak, read = std::move(read)] {
        const auto alive = weak.lock();
        return alive ? read(*alive->state()) : V{};
    });
}

// An action for a registered alert's button, or for a result that may arrive after its screen closed:
// runs `action` only while `owner` lives, and nothing once it is gone. Registered alert builders run
// inside reducers, possibly long after the screen that registered them was closed, so they capture
// screens only through this (or a std::weak_ptr), never as raw pointers.
inline std::function<void()> whileAlive(QObject* owner, std::function<void()> action) {
    return [guard = QPointer<QObject>(owner), action = std::move(action)] {
        if (guard && action) action();
    };
}

}  // namespace tessaloom
