/*
 * Makes the glow editor's props: the shared bindings first, then the radius, which only the glow
 * has.
 */
#include "Modules/TextEffects/Glow/UI/GlowEffectContainer.h"

namespace tessaloom {

namespace {
// The file each write names.
constexpr const char* glowContainerFile = "Modules/TextEffects/Glow/GlowEffectContainer";
}  // namespace

GlowEffectContainer::Props GlowEffectContainer::map(const AppState& state) const {
    auto props = sharedEffectEditorProps<Props>(*store(), EditTitlesFormFields::glowEffect(),
                                                state.editTitlesForm.glowEffect, glowContainerFile);
    // Without this the radius row would stay on its constant default and its edits would not reach
    // the form.
    props.radius = bindEffectField(*store(), EditTitlesFormFields::glowEffect(),
                                   UNAFLOW_FIELD(captions::GlowEffect, radius), glowContainerFile);
    return props;
}

}  // namespace tessaloom
