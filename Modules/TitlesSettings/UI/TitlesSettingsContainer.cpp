/*
 * Supplies the settings panel with two views of the form: plain values copied from the mapped
 * state, and bindings that go to the store whenever they are read or written. A write passes the
 * current state and the new value to TitlesSettingsRequests and dispatches the action group that
 * comes back. Nothing is stored in the container itself, so a change reaches the panel through the
 * next mapping.
 */
#include "Modules/TitlesSettings/UI/TitlesSettingsContainer.h"

#include <utility>

#include "Modules/EditTitles/TitlesSettingsRequests.h"

namespace tessaloom {

TitlesSettingsContainer::TitlesSettingsContainer(std::shared_ptr<Store> store, QWidget* parent)
    : Container(std::move(store), parent) {}

unaflow::Scope<AppState> TitlesSettingsContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::editTitlesForm);
}

TitlesSettingsContainer::Props TitlesSettingsContainer::map(const AppState& state) const {
    // The bindings hold the store weakly: a panel outliving its store reads defaults and writes nothing.
    const std::weak_ptr<Store> weak = store();
    // The returned pointer shares ownership of the state, so a caller can go on using it after the
    // store is released. It is null once the store is gone.
    const auto current = [weak]() -> std::shared_ptr<const AppState> {
        const auto held = weak.lock();
        return held ? held->state() : nullptr;
    };
    // An empty group means there is nothing to dispatch.
    const auto send = [weak](std::optional<unaflow::ActionGroup> group) {
        const auto held = weak.lock();
        if (held && group) held->dispatch(unaflow::AnyAction(std::move(*group)));
    };

    Props props;
    // These come from the `state` argument, so they stay fixed for this set of props even when the
    // store moves on.
    props.values = {state.editTitlesForm.isMultilineEnabled, state.editTitlesForm.maximumWordsInLine,
                    state.editTitlesForm.multilineValue};
    props.isMultilineEnabled = unaflow::Binding<bool>(
        [current] {
            const auto now = current();
            return now && now->editTitlesForm.isMultilineEnabled;
        },
        [current, send](const bool& value) {
            if (const auto now = current()) {
                send(TitlesSettingsRequests::isMultilineEnabledChanged(*now, value,
                                                                       TitlesSettingsRequests::printToStandardOutput));
            }
        });
    // Without a store this reads 1.0, as does the binding below; both match the defaults in the
    // component's props.
    props.maximumWordsInLine = unaflow::Binding<double>(
        [current] {
            const auto now = current();
            return now ? now->editTitlesForm.maximumWordsInLine : 1.0;
        },
        [current, send](const double& value) {
            if (const auto now = current()) send(TitlesSettingsRequests::maximumWordsInLineChanged(*now, value));
        });
    props.multilineValue = unaflow::Binding<double>(
        [current] {
            const auto now = current();
            return now ? now->editTitlesForm.multilineValue : 1.0;
        },
        [current, send](const double& value) {
            if (const auto now = current()) send(TitlesSettingsRequests::multilineValueChanged(*now, value));
        });
    return props;
}

}  // namespace tessaloom
