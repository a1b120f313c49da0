#pragma once

#include <memory>

#include "Modules/Licenses/UI/LicensesComponent.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// The licences screen's container: it reads nothing from the store and dispatches nothing; its props
// are always empty.
class LicensesContainer final : public unaflow::Container<AppState, LicensesComponent> {
public:
    explicit LicensesContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override { return unaflow::Scope<AppState>::none(); }
    Props map(const AppState&) const override { return {}; }
};

}  // namespace tessaloom
