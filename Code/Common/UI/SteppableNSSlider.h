#pragma once

#include <QSlider>

#include "Code/Common/UIKit/SteppedScale.h"
#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// A horizontal slider that stops only on its tick marks: one tick per step from minValue up to and
// including maxValue (see SteppedScale). Every move writes the tick's value into the binding while the
// user drags. Object name: "steppableSlider".
class SteppableNSSlider : public QSlider {
public:
    SteppableNSSlider(unaflow::Binding<double> value, double minValue, double maxValue, double step = 1,
                      QWidget* parent = nullptr);

    const SteppedScale& scale() const { return scale_; }
    // Shows the bound value (call with new props).
    void refresh();
    // The x of tick `tick`'s centre, in the slider's coordinates.
    double tickCentre(int tick) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    unaflow::Binding<double> value_;
    SteppedScale scale_;
};

}  // namespace tessaloom
