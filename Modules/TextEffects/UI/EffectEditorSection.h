#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "AccessibilityIds/TextEffects.h"
#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/FillType.h"
#include "Modules/Captions/Core/GradientFill.h"
#include "Modules/TextEffects/EffectValuePaths.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QGraphicsOpacityEffect;

namespace tessaloom {

class EffectColorRow;
class EffectSectionHeader;
class EffectSlider;
class FillTypePicker;
class GradientFillEditor;

// The identifier of the slider row that edits `field` of an effect record ("width": widthRow).
AccessibilityIds::TextEffects effectRowIdentifier(const std::string& field);

// The props every effect editor shares, for the record type Effect: a binding onto each of its
// common fields (isEnabled, fillType, color, gradient, opacity, blur, in this order), and the record
// the bindings read when the props were made. Bindings read the store live and cannot be compared,
// so `values` tells one set of props from the next. An editor's Props add its further fields.
template <class Effect>
struct EffectEditorProps {
    unaflow::Binding<bool> isEnabled = unaflow::Binding<bool>::constant(Effect{}.isEnabled);
    unaflow::Binding<captions::FillType> fillType = unaflow::Binding<captions::FillType>::constant(Effect{}.fillType);
    unaflow::Binding<captions::Color> color = unaflow::Binding<captions::Color>::constant(Effect{}.color);
    unaflow::Binding<captions::GradientFill> gradient =
        unaflow::Binding<captions::GradientFill>::constant(Effect{}.gradient);
    unaflow::Binding<double> opacity = unaflow::Binding<double>::constant(Effect{}.opacity);
    unaflow::Binding<double> blur = unaflow::Binding<double>::constant(Effect{}.blur);
    Effect values{};

    friend bool operator==(const EffectEditorProps& a, const EffectEditorProps& b) { return a.values == b.values; }
};

// What the four effect editors share: a collapsible section, 24 in from the left and right, holding
// the header (check box, title, chevron) and, while open, the content 12 below it: the colour row
// (label and a 48 by 22 well), then the editor's slider rows (effectEditorRows). Every value shown is
// read through the bindings when props arrive; every edit is one write through one binding.
//
// Whether the section is open is the editor's own: closed when made, flipped by the chevron, set to
// the effect's new on/off value whenever that changes (by the check box or in new props), and kept
// across other updates. While the effect is off the content is drawn at 0.35 opacity but still takes
// input, and what the user sets is stored.
//
// With `showGradientFill` (never set by the containers) the fill section also offers the fill-type
// switch, and shows the gradient editor in place of the colour row while the fill is a gradient.
class EffectEditorSection : public QWidget {
public:
    struct Bindings {
        unaflow::Binding<bool> isEnabled = unaflow::Binding<bool>::constant(false);
        unaflow::Binding<captions::FillType> fillType =
            unaflow::Binding<captions::FillType>::constant(captions::FillType::color);
        unaflow::Binding<captions::Color> color = unaflow::Binding<captions::Color>::constant(captions::Color::white());
        unaflow::Binding<captions::GradientFill> gradient =
            unaflow::Binding<captions::GradientFill>::constant(captions::GradientFill{});
        std::vector<unaflow::Binding<double>> rows;  // one per slider row, in the order of effectEditorRows
    };

    bool isExpanded() const { return isExpanded_; }
    bool showGradientFill() const { return showGradientFill_; }

protected:
    EffectEditorSection(EffectEditor editor, bool showGradientFill, QWidget* parent);

    // Draws the bindings' current values; the first call leaves the section closed.
    void present(Bindings bindings);

private:
    void setExpanded(bool expanded);

    EffectEditor editor_;
    bool showGradientFill_;
    bool isExpanded_ = false;
    Bindings bindings_;
    std::shared_ptr<unaflow::Executor> main_;
    EffectSectionHeader* header_ = nullptr;
    QWidget* content_ = nullptr;
    QGraphicsOpacityEffect* dimming_ = nullptr;
    FillTypePicker* fillTypePicker_ = nullptr;
    EffectColorRow* colorRow_ = nullptr;
    GradientFillEditor* gradientEditor_ = nullptr;
    std::vector<EffectSlider*> sliders_;
};

// An effect editor over its Props (EffectEditorProps and the editor's further fields): draws them
// through the shared section, with the slider rows' bindings that `rows` picks in table order.
template <class P, auto rows>
class EffectEditorComponent : public EffectEditorSection {
public:
    using Props = P;

    void setProps(const Props& props) {
        props_ = props;
        present({props_.isEnabled, props_.fillType, props_.color, props_.gradient, rows(props_)});
    }
    const Props& props() const { return props_; }

protected:
    EffectEditorComponent(EffectEditor editor, QWidget* parent) : EffectEditorSection(editor, false, parent) {}

private:
    Props props_;
};

}  // namespace tessaloom
