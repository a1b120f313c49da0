#include "Modules/TextEffects/Face/UI/FaceEffectContainer.h"

#include <utility>

#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

FaceEffectContainer::FaceEffectContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {}

unaflow::Scope<AppState> FaceEffectContainer::scope() const { return unaflow::Scope<AppState>::of(&AppState::editTitlesForm); }

// Each write names this container's file and the line of its binding.
#define TESSALOOM_FACE_EFFECT_FIELD(field)                                                                             \
    bindEffectField(*store(), EditTitlesFormFields::faceEffect(), UNAFLOW_FIELD(captions::FaceEffect, field), \
                    "Modules/TextEffects/Face/FaceEffectContainer")

FaceEffectContainer::Props FaceEffectContainer::map(const AppState& state) const {
    Props props;
    props.isEnabled = TESSALOOM_FACE_EFFECT_FIELD(isEnabled);
    props.fillType = TESSALOOM_FACE_EFFECT_FIELD(fillType);
    props.color = TESSALOOM_FACE_EFFECT_FIELD(color);
    props.gradient = TESSALOOM_FACE_EFFECT_FIELD(gradient);
    props.opacity = TESSALOOM_FACE_EFFECT_FIELD(opacity);
    props.blur = TESSALOOM_FACE_EFFECT_FIELD(blur);
    props.values = state.editTitlesForm.faceEffect;
    return props;
}

#undef TESSALOOM_FACE_EFFECT_FIELD

}  // namespace tessaloom
