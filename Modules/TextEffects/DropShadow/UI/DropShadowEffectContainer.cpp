#include "Modules/TextEffects/DropShadow/UI/DropShadowEffectContainer.h"

#include <utility>

#include "Modules/TextEffects/UI/EffectFieldBinding.h"

namespace tessaloom {

DropShadowEffectContainer::DropShadowEffectContainer(std::shared_ptr<Store> store, QWidget* parent) : Container(std::move(store), parent) {}

unaflow::Scope<AppState> DropShadowEffectContainer::scope() const { return unaflow::Scope<AppState>::of(&AppState::editTitlesForm); }

// Each write names this container's file and the line of its binding.
#define TESSALOOM_DROPSHADOW_EFFECT_FIELD(field)                                                                             \
    bindEffectField(*store(), EditTitlesFormFields::dropShadowEffect(), UNAFLOW_FIELD(captions::DropShadowEffect, field), \
                    "Modules/TextEffects/DropShadow/DropShadowEffectContainer")

DropShadowEffectContainer::Props DropShadowEffectContainer::map(const AppState& state) const {
    Props props;
    props.isEnabled = TESSALOOM_DROPSHADOW_EFFECT_FIELD(isEnabled);
    props.fillType = TESSALOOM_DROPSHADOW_EFFECT_FIELD(fillType);
    props.color = TESSALOOM_DROPSHADOW_EFFECT_FIELD(color);
    props.gradient = TESSALOOM_DROPSHADOW_EFFECT_FIELD(gradient);
    props.opacity = TESSALOOM_DROPSHADOW_EFFECT_FIELD(opacity);
    props.blur = TESSALOOM_DROPSHADOW_EFFECT_FIELD(blur);
    props.distance = TESSALOOM_DROPSHADOW_EFFECT_FIELD(distance);
    props.angle = TESSALOOM_DROPSHADOW_EFFECT_FIELD(angle);
    props.values = state.editTitlesForm.dropShadowEffect;
    return props;
}

#undef TESSALOOM_DROPSHADOW_EFFECT_FIELD

}  // namespace tessaloom
