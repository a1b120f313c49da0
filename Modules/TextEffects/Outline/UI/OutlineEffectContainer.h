#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/TextEffects/Outline/UI/OutlineEffectComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the outline editor to `outlineEffect` of the edit-titles form: each binding reads its field from the
// store at every read, and each write is one field update on that field alone.
class OutlineEffectContainer final : public unaflow::Container<AppState, OutlineEffectComponent> {
public:
    explicit OutlineEffectContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
