#pragma once

#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The editor of the glow: the shared effect section (EffectEditorSection) over the fields of
// captions::GlowEffect.
class GlowEffectComponent : public EffectEditorSection {
public:
    struct Props : EffectEditorProps<captions::GlowEffect> {
        unaflow::Binding<double> radius = unaflow::Binding<double>::constant(captions::GlowEffect{}.radius);
    };

    explicit GlowEffectComponent(QWidget* parent = nullptr) : EffectEditorSection(EffectEditor::glow, false, parent) {}

    void setProps(const Props& props) {
        props_ = props;
        present({props_.isEnabled,
                 props_.fillType,
                 props_.color,
                 props_.gradient,
                 {props_.opacity, props_.blur, props_.radius}});
    }
    const Props& props() const { return props_; }

private:
    Props props_;
};

}  // namespace tessaloom
