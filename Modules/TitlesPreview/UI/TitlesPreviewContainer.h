#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/TitlesPreview/UI/TitlesPreviewComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Shows the edit-titles form's selected cue as a title: the shown cues, the selection read as a place
// in them, the look of the titles, and arrows that step the selection within the cues.
class TitlesPreviewContainer final : public unaflow::Container<AppState, TitlesPreviewComponent> {
public:
    explicit TitlesPreviewContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

    void changeSelectedCue(bool next) const;

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
