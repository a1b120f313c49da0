#pragma once

#include <functional>

#include <QWidget>

#include "Modules/Captions/Core/FillType.h"

class QLabel;
class QPushButton;

namespace tessaloom {

// The switch between a plain colour fill and a gradient fill: the grid label, then two segments
// "Color" and "Gradient" (not translated) sharing a 189-wide switch. The selected segment lies on a
// rounded "quaternary" plate with white text, the other is clear with "grey90" text. Pressing a
// segment writes its type, the selected one included. Parts: fillTypePicker, fillTypeColorSegment,
// fillTypeGradientSegment of AccessibilityIds::TextEffects.
class FillTypePicker : public QWidget {
public:
    struct Props {
        captions::FillType selectedFillType = captions::FillType::color;
        std::function<void(captions::FillType)> onChange;
    };

    explicit FillTypePicker(QWidget* parent = nullptr);

    void setProps(Props props);

private:
    Props props_;
    QPushButton* colorSegment_ = nullptr;
    QPushButton* gradientSegment_ = nullptr;
};

}  // namespace tessaloom
