#pragma once

#include <memory>
#include <string>

#include <QWidget>

#include "Modules/Captions/Core/GradientFill.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QComboBox;

namespace basekit {
class ColorPickerPopoverView;
}

namespace tessaloom {

class GradientValueGroup;

// The editor of a gradient fill, five grid rows 12 apart: start colour, end colour, midpoint (0 to 1,
// reset 0.5), angle (0 to 360, reset 0) and the interpolation menu ("Constant", "Linear", "Smooth",
// never translated). Each row writes one field of the gradient through `gradient`, reading the
// gradient afresh at the write, so the other fields keep what is stored; the start and end locations
// are never touched. The value rows store what is typed or dragged clamped to their range, not
// rounded; their fields have no action on Return beyond the commit. Parts: gradientEditor,
// gradientStartColorWell, gradientEndColorWell, gradientMidpointRow, gradientAngleRow (each with
// rowSlider, rowField, rowReset inside), gradientInterpolationMenu of AccessibilityIds::TextEffects.
class GradientFillEditor : public QWidget {
public:
    struct Props {
        unaflow::Binding<captions::GradientFill> gradient =
            unaflow::Binding<captions::GradientFill>::constant(captions::GradientFill{});
        std::string locale;  // ICU name of the user's locale; empty: Qt's default locale
    };

    // `main` runs the colour wells' writes one turn after a pick.
    explicit GradientFillEditor(std::shared_ptr<unaflow::Executor> main, QWidget* parent = nullptr);

    void setProps(Props props);

private:
    void writeGradient(const std::function<void(captions::GradientFill&)>& change) const;

    Props props_;
    basekit::ColorPickerPopoverView* startWell_ = nullptr;
    basekit::ColorPickerPopoverView* endWell_ = nullptr;
    GradientValueGroup* midpoint_ = nullptr;
    GradientValueGroup* angle_ = nullptr;
    QComboBox* interpolation_ = nullptr;
};

}  // namespace tessaloom
