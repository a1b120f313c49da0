/*
 * Builds the outline editor's props in two steps: the shared effect-editor set first, then a width
 * binding on the same form field.
 */
#include "Modules/TextEffects/Outline/UI/OutlineEffectContainer.h"

namespace tessaloom {

namespace {
// The file each write names.
constexpr const char* outlineContainerFile = "Modules/TextEffects/Outline/OutlineEffectContainer";
}  // namespace

OutlineEffectContainer::Props OutlineEffectContainer::map(const AppState& state) const {
    auto props = sharedEffectEditorProps<Props>(*store(), EditTitlesFormFields::outlineEffect(),
                                                state.editTitlesForm.outlineEffect, outlineContainerFile);
    // Set after the shared call, whose result initialises the whole of `props`; both calls must
    // name the same form field.
    props.width = bindEffectField(*store(), EditTitlesFormFields::outlineEffect(),
                                  UNAFLOW_FIELD(captions::OutlineEffect, width), outlineContainerFile);
    return props;
}

}  // namespace tessaloom
