#pragma once

#include <memory>

#include "Modules/GenerateCaptions/UI/GenerateCaptionsComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the generate-captions screen to the store: the chosen file and its size from the
// select-file form, the stage and alert from the generate form; the start and cancel closures
// dispatch the generation actions.
class GenerateCaptionsContrainer final : public unaflow::Container<AppState, GenerateCaptionsComponent> {
public:
    explicit GenerateCaptionsContrainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

    // The props for a state; public so the mapping can be exercised without showing the screen.
    Props mapState(const AppState& state) const { return map(state); }

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
