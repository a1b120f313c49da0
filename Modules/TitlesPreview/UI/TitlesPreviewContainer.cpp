/*
 * Maps the edit-titles form to the preview's props and turns an arrow press into a dispatched
 * update of the same form.
 */
#include "Modules/TitlesPreview/UI/TitlesPreviewContainer.h"

#include <utility>

#include "Modules/SubtitlesList/SubtitlesListRules.h"
#include "Modules/TitlesPreview/TitlesPreviewMapping.h"

namespace tessaloom {

TitlesPreviewContainer::TitlesPreviewContainer(std::shared_ptr<Store> store, QWidget* parent)
    : Container(std::move(store), parent) {}

unaflow::Scope<AppState> TitlesPreviewContainer::scope() const {
    return unaflow::Scope<AppState>::of(&AppState::editTitlesForm);
}

TitlesPreviewContainer::Props TitlesPreviewContainer::map(const AppState& state) const {
    Props props;
    props.router = unaflow::Router<EditTitlesRoutingViews>(EditTitlesRoutingViews{store()});
    fillTitlesPreviewValues(state.editTitlesForm, props);
    // Weakly held: a preview outliving its store steps nothing.
    const std::weak_ptr<Store> weak = store();
    // The step starts from the store's state at the moment of the press, not from the state mapped
    // above, so a second press counts from where the first one left the selection. An empty result
    // from the rules dispatches nothing.
    props.changeSelectedCue = [weak](bool next) {
        const auto held = weak.lock();
        if (!held) return;
        if (auto update = SubtitlesListRules::changeSelectedCue(held->state()->editTitlesForm, next)) {
            held->dispatch(std::move(*update), unaflow::ActionPriority::Default,
                           unaflow::SourcePos("Modules/TitlesPreview/TitlesPreviewContainer", "changeSelectedCue(_:)", 0));
        }
    };
    return props;
}

// Steps through the callback of freshly mapped props, so the call and the arrows share one path.
void TitlesPreviewContainer::changeSelectedCue(bool next) const {
    map(*store()->state()).changeSelectedCue(next);
}

}  // namespace tessaloom
