#pragma once

#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/TextEffects/UI/EffectEditorSection.h"

namespace tessaloom {

// The editor of the face (the letters' own fill): the shared effect section (EffectEditorSection) over the fields of
// captions::FaceEffect.
class FaceEffectComponent : public EffectEditorSection {
public:
    struct Props {
        unaflow::Binding<bool> isEnabled = unaflow::Binding<bool>::constant(captions::FaceEffect{}.isEnabled);
        unaflow::Binding<captions::FillType> fillType = unaflow::Binding<captions::FillType>::constant(captions::FillType::color);
        unaflow::Binding<captions::Color> color = unaflow::Binding<captions::Color>::constant(captions::Color::white());
        unaflow::Binding<captions::GradientFill> gradient =
            unaflow::Binding<captions::GradientFill>::constant(captions::GradientFill{});
        unaflow::Binding<double> opacity = unaflow::Binding<double>::constant(captions::FaceEffect{}.opacity);
        unaflow::Binding<double> blur = unaflow::Binding<double>::constant(0);

        // The record the bindings read when the props were made. Bindings read the store live and
        // cannot be compared, so this tells one set of props from the next.
        captions::FaceEffect values{};

        friend bool operator==(const Props& a, const Props& b) { return a.values == b.values; }
    };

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
