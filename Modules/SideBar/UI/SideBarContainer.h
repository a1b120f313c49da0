#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/SideBar/UI/SideBarComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// STAND-IN until the account screens' side bar is built here: lists the side-bar entries and writes
// the chosen one to the root form's selection (a field update, so the reservation follows).
class SideBarContainer final : public unaflow::Container<AppState, SideBarComponent> {
public:
    explicit SideBarContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

    // The entries, in the side bar's order.
    static std::vector<SideBarComponent::Item> items();

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
