#pragma once

#include <vector>

#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The props of the drop shadow editor: the shared bindings and its own further fields.
struct DropShadowEffectProps : EffectEditorProps<captions::DropShadowEffect> {
    unaflow::Binding<double> distance = unaflow::Binding<double>::constant(captions::DropShadowEffect{}.distance);
    unaflow::Binding<double> angle = unaflow::Binding<double>::constant(captions::DropShadowEffect{}.angle);
};

// The slider rows' bindings, in the order of the row table.
inline std::vector<unaflow::Binding<double>> dropShadowEffectRows(const DropShadowEffectProps& props) {
    return {props.opacity, props.blur, props.distance, props.angle};
}

// The editor of the drop shadow: the shared effect section (EffectEditorSection) over the fields of
// captions::DropShadowEffect.
class DropShadowEffectComponent : public EffectEditorComponent<DropShadowEffectProps, &dropShadowEffectRows> {
public:
    explicit DropShadowEffectComponent(QWidget* parent = nullptr)
        : EffectEditorComponent(EffectEditor::dropShadow, parent) {}
};

}  // namespace tessaloom
