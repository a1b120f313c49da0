#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/SideBar/UI/SideBarComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the root form's selection to the side bar: it follows every write of the selection (other
// screens write it too) and writes a clicked entry through the root form's field path, so the
// reservation follows. It dispatches nothing of its own.
class SideBarContainer final : public unaflow::Container<AppState, SideBarComponent> {
public:
    explicit SideBarContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
