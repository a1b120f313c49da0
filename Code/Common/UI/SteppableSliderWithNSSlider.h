#pragma once

#include <vector>

#include <QLabel>
#include <QWidget>

#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

class SteppableNSSlider;

// A steppable slider with a row of numbers under it: one label under each tick, centred on the tick,
// the last value included (1 to 5 by 1 shows 1, 2, 3, 4 and 5). Each label is its tick's value with
// the fraction dropped, written through the localisation key "%lld", 12 pixels, grey; the row is 60
// points tall. Object names (tests find the parts by them): "steppableSlider", "sliderLabel_<index>".
class SteppableSliderWithNSSlider : public QWidget {
public:
    SteppableSliderWithNSSlider(double minValue, double maxValue, double step, unaflow::Binding<double> value,
                                QWidget* parent = nullptr);

    SteppableNSSlider* slider() const { return slider_; }
    const std::vector<QLabel*>& labels() const { return labels_; }
    void refresh();  // shows the bound value

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeLabels();

    SteppableNSSlider* slider_;
    QWidget* labelRow_;
    std::vector<QLabel*> labels_;
};

}  // namespace tessaloom
