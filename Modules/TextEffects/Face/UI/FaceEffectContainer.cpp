/*
 * Makes the face editor's props from the shared helper alone, since the face's two rows, opacity
 * and blur, are both among the shared bindings.
 */
#include "Modules/TextEffects/Face/UI/FaceEffectContainer.h"

namespace tessaloom {

namespace {
// The file each write names.
constexpr const char* faceContainerFile = "Modules/TextEffects/Face/FaceEffectContainer";
}  // namespace

FaceEffectContainer::Props FaceEffectContainer::map(const AppState& state) const {
    auto props = sharedEffectEditorProps<Props>(*store(), EditTitlesFormFields::faceEffect(),
                                                state.editTitlesForm.faceEffect, faceContainerFile);
    return props;
}

}  // namespace tessaloom
