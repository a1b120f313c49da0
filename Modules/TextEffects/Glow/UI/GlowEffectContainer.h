#pragma once

#include <memory>

#include "Modules/Root/AppState.h"
#include "Modules/TextEffects/Glow/UI/GlowEffectComponent.h"
#include "Unaflow/Qt/Container.h"

namespace tessaloom {

// Binds the glow editor to `glowEffect` of the edit-titles form: each binding reads its field from the
// store at every read, and each write is one field update on that field alone.
class GlowEffectContainer final : public unaflow::Container<AppState, GlowEffectComponent> {
public:
    explicit GlowEffectContainer(std::shared_ptr<Store> store, QWidget* parent = nullptr);

protected:
    unaflow::Scope<AppState> scope() const override;
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
