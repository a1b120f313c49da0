#pragma once

#include <memory>

#include "Modules/TextEffects/Glow/UI/GlowEffectComponent.h"
#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

// Binds the glow editor to `glowEffect` of the edit-titles form: each binding reads its field from the
// store at every read, and each write is one field update on that field alone.
class GlowEffectContainer final : public EffectEditorContainer<GlowEffectComponent> {
public:
    using EffectEditorContainer::EffectEditorContainer;

protected:
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
