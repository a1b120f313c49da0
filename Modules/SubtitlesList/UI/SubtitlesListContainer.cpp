/*
 * Fills the cue list's props from the edit-titles form and the export state, and turns a chosen
 * row back into a store update. The list counts places from 1 while the selection rule takes an
 * index from 0, so the callback converts.
 */
#include "Modules/SubtitlesList/UI/SubtitlesListContainer.h"

#include <utility>

#include "Modules/SubtitlesList/SubtitlesListRules.h"

namespace tessaloom {

SubtitlesListContainer::SubtitlesListContainer(std::shared_ptr<Store> store, QWidget* parent)
    : Container(std::move(store), parent) {}

unaflow::Scope<AppState> SubtitlesListContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::editTitlesForm, &AppState::fcpxmlConvertionFlow);
}

SubtitlesListContainer::Props SubtitlesListContainer::map(const AppState& state) const {
    Props props;
    props.isConvertingSRT = state.fcpxmlConvertionFlow.state == FCPXMLConvertionFlow::State::converting;
    props.subtitles = SubtitlesListRules::shownSubtitles(state.editTitlesForm);
    // The count is taken from `props.subtitles`, so the shown cues must be set before the
    // selection is clamped to them.
    props.selectedCuePosition = SubtitlesListRules::clampedPlace(state.editTitlesForm.selectedCuePosition,
                                                                 SubtitlesListRules::cueCount(props.subtitles));
    // Props are copied into the widget; a weak pointer keeps them from holding the store alive.
    const std::weak_ptr<Store> weak = store();
    props.selectCue = [weak](std::int64_t place) {
        const auto held = weak.lock();
        if (!held || place < 1) return;
        // Place 1 becomes index 0. Smaller places are turned away first, since the unsigned cast
        // would make them huge.
        if (auto update = SubtitlesListRules::selectCue(held->state()->editTitlesForm, static_cast<std::size_t>(place - 1))) {
            held->dispatch(std::move(*update), unaflow::ActionPriority::Default,
                           unaflow::SourcePos("Modules/SubtitlesList/SubtitlesListContainer", "selectCue(_:)", 0));
        }
    };
    return props;
}

}  // namespace tessaloom
