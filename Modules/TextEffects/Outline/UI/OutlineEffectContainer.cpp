#include "Modules/TextEffects/Outline/UI/OutlineEffectContainer.h"

#include <utility>

#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

OutlineEffectContainer::OutlineEffectContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {}

unaflow::Scope<AppState> OutlineEffectContainer::scope() const { return unaflow::Scope<AppState>::of(&AppState::editTitlesForm); }

// Each write names this container's file and the line of its binding.
#define TESSALOOM_OUTLINE_EFFECT_FIELD(field)                                                                             \
    bindEffectField(*store(), EditTitlesFormFields::outlineEffect(), UNAFLOW_FIELD(captions::OutlineEffect, field), \
                    "Modules/TextEffects/Outline/OutlineEffectContainer")

OutlineEffectContainer::Props OutlineEffectContainer::map(const AppState& state) const {
    Props props;
    props.isEnabled = TESSALOOM_OUTLINE_EFFECT_FIELD(isEnabled);
    props.fillType = TESSALOOM_OUTLINE_EFFECT_FIELD(fillType);
    props.color = TESSALOOM_OUTLINE_EFFECT_FIELD(color);
    props.gradient = TESSALOOM_OUTLINE_EFFECT_FIELD(gradient);
    props.opacity = TESSALOOM_OUTLINE_EFFECT_FIELD(opacity);
    props.blur = TESSALOOM_OUTLINE_EFFECT_FIELD(blur);
    props.width = TESSALOOM_OUTLINE_EFFECT_FIELD(width);
    props.values = state.editTitlesForm.outlineEffect;
    return props;
}

#undef TESSALOOM_OUTLINE_EFFECT_FIELD

}  // namespace tessaloom
