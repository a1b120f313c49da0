#pragma once

#include <vector>

#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The props of the outline editor: the shared bindings and its own further fields.
struct OutlineEffectProps : EffectEditorProps<captions::OutlineEffect> {
    unaflow::Binding<double> width = unaflow::Binding<double>::constant(captions::OutlineEffect{}.width);
};

// The slider rows' bindings, in the order of the row table.
inline std::vector<unaflow::Binding<double>> outlineEffectRows(const OutlineEffectProps& props) {
    return {props.opacity, props.blur, props.width};
}

// The editor of the outline: the shared effect section (EffectEditorSection) over the fields of
// captions::OutlineEffect.
class OutlineEffectComponent : public EffectEditorComponent<OutlineEffectProps, &outlineEffectRows> {
public:
    explicit OutlineEffectComponent(QWidget* parent = nullptr) : EffectEditorComponent(EffectEditor::outline, parent) {}
};

}  // namespace tessaloom
