#pragma once

#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The editor of the face (the letters' own fill): the shared effect section (EffectEditorSection) over the fields of
// captions::FaceEffect.
class FaceEffectComponent : public EffectEditorSection {
public:
    using Props = EffectEditorProps<captions::FaceEffect>;

    explicit FaceEffectComponent(QWidget* parent = nullptr) : EffectEditorSection(EffectEditor::face, false, parent) {}

    void setProps(const Props& props) {
        props_ = props;
        present({props_.isEnabled, props_.fillType, props_.color, props_.gradient, {props_.opacity, props_.blur}});
    }
    const Props& props() const { return props_; }

private:
    Props props_;
};

}  // namespace tessaloom
