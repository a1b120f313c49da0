#pragma once

#include <vector>

#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

using FaceEffectProps = EffectEditorProps<captions::FaceEffect>;

// The slider rows' bindings, in the order of the row table.
inline std::vector<unaflow::Binding<double>> faceEffectRows(const FaceEffectProps& props) {
    return {props.opacity, props.blur};
}

// The editor of the face (the letters' own fill): the shared effect section (EffectEditorSection) over the fields of
// captions::FaceEffect.
class FaceEffectComponent : public EffectEditorComponent<FaceEffectProps, &faceEffectRows> {
public:
    explicit FaceEffectComponent(QWidget* parent = nullptr) : EffectEditorComponent(EffectEditor::face, parent) {}
};

}  // namespace tessaloom
