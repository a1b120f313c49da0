#include "Modules/TextEffects/Glow/UI/GlowEffectContainer.h"

#include <utility>

#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

GlowEffectContainer::GlowEffectContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {}

unaflow::Scope<AppState> GlowEffectContainer::scope() const { return unaflow::Scope<AppState>::of(&AppState::editTitlesForm); }

// Each write names this container's file and the line of its binding.
#define TESSALOOM_GLOW_EFFECT_FIELD(field)                                                                             \
    bindEffectField(*store(), EditTitlesFormFields::glowEffect(), UNAFLOW_FIELD(captions::GlowEffect, field), \
                    "Modules/TextEffects/Glow/GlowEffectContainer")

GlowEffectContainer::Props GlowEffectContainer::map(const AppState& state) const {
    Props props;
    props.isEnabled = TESSALOOM_GLOW_EFFECT_FIELD(isEnabled);
    props.fillType = TESSALOOM_GLOW_EFFECT_FIELD(fillType);
    props.color = TESSALOOM_GLOW_EFFECT_FIELD(color);
    props.gradient = TESSALOOM_GLOW_EFFECT_FIELD(gradient);
    props.opacity = TESSALOOM_GLOW_EFFECT_FIELD(opacity);
    props.blur = TESSALOOM_GLOW_EFFECT_FIELD(blur);
    props.radius = TESSALOOM_GLOW_EFFECT_FIELD(radius);
    props.values = state.editTitlesForm.glowEffect;
    return props;
}

#undef TESSALOOM_GLOW_EFFECT_FIELD

}  // namespace tessaloom
