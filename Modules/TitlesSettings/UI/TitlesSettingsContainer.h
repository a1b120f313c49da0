#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/TitlesSettings/UI/TitlesSettingsComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the titles-settings panel to the edit-titles form: the toggle and the two sliders read their
// field from the store at each read and write it with a field update, asking for a re-flow as
// TitlesSettingsRequests says.
class TitlesSettingsContainer final : public unaflow::Container<AppState, TitlesSettingsComponent> {
public:
    explicit TitlesSettingsContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
