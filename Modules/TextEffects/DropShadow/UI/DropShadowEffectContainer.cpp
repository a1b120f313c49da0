/*
 * Makes the drop shadow editor's props: the shared helper supplies the bindings common to the
 * effect editors, then distance and angle are added.
 */
#include "Modules/TextEffects/DropShadow/UI/DropShadowEffectContainer.h"

namespace tessaloom {

namespace {
// The file each write names.
constexpr const char* dropShadowContainerFile = "Modules/TextEffects/DropShadow/DropShadowEffectContainer";
}  // namespace

DropShadowEffectContainer::Props DropShadowEffectContainer::map(const AppState& state) const {
    auto props = sharedEffectEditorProps<Props>(*store(), EditTitlesFormFields::dropShadowEffect(),
                                                state.editTitlesForm.dropShadowEffect, dropShadowContainerFile);
    // These two fields belong to the shadow's own props; left unset, their rows would keep the
    // constant bindings the props start with and never reach the store.
    props.distance = bindEffectField(*store(), EditTitlesFormFields::dropShadowEffect(),
                                     UNAFLOW_FIELD(captions::DropShadowEffect, distance), dropShadowContainerFile);
    props.angle = bindEffectField(*store(), EditTitlesFormFields::dropShadowEffect(),
                                  UNAFLOW_FIELD(captions::DropShadowEffect, angle), dropShadowContainerFile);
    return props;
}

}  // namespace tessaloom
