#pragma once

#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The editor of the drop shadow: the shared effect section (EffectEditorSection) over the fields of
// captions::DropShadowEffect.
class DropShadowEffectComponent : public EffectEditorSection {
public:
    struct Props : EffectEditorProps<captions::DropShadowEffect> {
        unaflow::Binding<double> distance = unaflow::Binding<double>::constant(captions::DropShadowEffect{}.distance);
        unaflow::Binding<double> angle = unaflow::Binding<double>::constant(captions::DropShadowEffect{}.angle);
    };

    explicit DropShadowEffectComponent(QWidget* parent = nullptr)
        : EffectEditorSection(EffectEditor::dropShadow, false, parent) {}

    void setProps(const Props& props) {
        props_ = props;
        present({props_.isEnabled,
                 props_.fillType,
                 props_.color,
                 props_.gradient,
                 {props_.opacity, props_.blur, props_.distance, props_.angle}});
    }
    const Props& props() const { return props_; }

private:
    Props props_;
};

}  // namespace tessaloom
