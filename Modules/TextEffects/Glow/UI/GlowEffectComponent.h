#pragma once

#include <vector>

#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The props of the glow editor: the shared bindings and its own further fields.
struct GlowEffectProps : EffectEditorProps<captions::GlowEffect> {
    unaflow::Binding<double> radius = unaflow::Binding<double>::constant(captions::GlowEffect{}.radius);
};

// The slider rows' bindings, in the order of the row table.
inline std::vector<unaflow::Binding<double>> glowEffectRows(const GlowEffectProps& props) {
    return {props.opacity, props.blur, props.radius};
}

// The editor of the glow: the shared effect section (EffectEditorSection) over the fields of
// captions::GlowEffect.
class GlowEffectComponent : public EffectEditorComponent<GlowEffectProps, &glowEffectRows> {
public:
    explicit GlowEffectComponent(QWidget* parent = nullptr) : EffectEditorComponent(EffectEditor::glow, parent) {}
};

}  // namespace tessaloom
