#pragma once

#include <cstdint>
#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/SubtitlesList/UI/SubtitlesListComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the cue list to the edit-titles form: the shown cues, the selection, a tap that selects the
// row's place, and the veil while an export runs.
class SubtitlesListContainer final : public unaflow::Container<AppState, SubtitlesListComponent> {
public:
    explicit SubtitlesListContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
