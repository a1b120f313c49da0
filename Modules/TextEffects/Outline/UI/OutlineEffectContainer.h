#pragma once

#include <memory>

#include "Modules/TextEffects/Outline/UI/OutlineEffectComponent.h"
#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

// Binds the outline editor to `outlineEffect` of the edit-titles form: each binding reads its field from the
// store at every read, and each write is one field update on that field alone.
class OutlineEffectContainer final : public EffectEditorContainer<OutlineEffectComponent> {
public:
    using EffectEditorContainer::EffectEditorContainer;

protected:
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
