#pragma once

#include <memory>

#include "Modules/TextEffects/Face/UI/FaceEffectComponent.h"
#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

// Binds the face (the letters' own fill) editor to `faceEffect` of the edit-titles form: each binding reads its field from the
// store at every read, and each write is one field update on that field alone.
class FaceEffectContainer final : public EffectEditorContainer<FaceEffectComponent> {
public:
    using EffectEditorContainer::EffectEditorContainer;

protected:
    Props map(const AppState& state) const override;
};

}  // namespace tessaloom
