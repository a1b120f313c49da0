#pragma once

#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The editor of the outline: the shared effect section (EffectEditorSection) over the fields of
// captions::OutlineEffect.
class OutlineEffectComponent : public EffectEditorSection {
public:
    struct Props : EffectEditorProps<captions::OutlineEffect> {
        unaflow::Binding<double> width = unaflow::Binding<double>::constant(captions::OutlineEffect{}.width);
    };

    explicit OutlineEffectComponent(QWidget* parent = nullptr)
        : EffectEditorSection(EffectEditor::outline, false, parent) {}

    void setProps(const Props& props) {
        props_ = props;
        present({props_.isEnabled,
                 props_.fillType,
                 props_.color,
                 props_.gradient,
                 {props_.opacity, props_.blur, props_.width}});
    }
    const Props& props() const { return props_; }

private:
    Props props_;
};

}  // namespace tessaloom
