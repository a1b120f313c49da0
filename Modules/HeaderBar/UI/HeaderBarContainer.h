#pragma once

#include <memory>

#include "Modules/HeaderBar/UI/HeaderBarComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the store to HeaderBarComponent: the debounced search text becomes the search query group,
// the profile button selects the profile route (every click), and the account controls follow the
// signed-in user. It follows the search form, the user form and the root form.
class HeaderBarContainer final : public unaflow::Container<AppState, HeaderBarComponent> {
public:
    explicit HeaderBarContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
