#pragma once

#include <memory>

#include "Modules/TextEffects/DropShadow/UI/DropShadowEffectComponent.h"
#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

// Binds the drop shadow editor to `dropShadowEffect` of the edit-titles form: each binding reads its field from the
// store at every read, and each write is one field update on that field alone.
class DropShadowEffectContainer final : public EffectEditorContainer<DropShadowEffectComponent> {
public:
    using EffectEditorContainer::EffectEditorContainer;

protected:
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
