#pragma once

#include <QWidget>

#include "UnaflowCore/store/Binding.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tessaloom {

class SteppableSliderWithNSSlider;

// The edit-titles screen's multi-line titles panel: a header with the toggle, the tappable title, the
// hint button and the chevron, and below it, while open, the words-per-line and lines-per-title
// sliders. The sliders are dimmed and disabled while the toggle is off.
//
// Whether the panel is open is the component's own: closed when made, flipped by the chevron, and
// set to the toggle's new value whenever the toggle's value changes. It survives props updates.
class TitlesSettingsComponent : public QWidget {
public:
    struct Props {
        unaflow::Binding<bool> isMultilineEnabled = unaflow::Binding<bool>::readOnly([] { return false; });
        unaflow::Binding<double> maximumWordsInLine = unaflow::Binding<double>::readOnly([] { return 1.0; });
        unaflow::Binding<double> multilineValue = unaflow::Binding<double>::readOnly([] { return 1.0; });

        // What the bindings read when the props were made. Bindings read the store live and cannot be
        // compared, so these tell one set of props from the next; the panel draws from them.
        struct Values {
            bool isMultilineEnabled = false;
            double maximumWordsInLine = 1.0;
            double multilineValue = 1.0;
            friend bool operator==(const Values&, const Values&) = default;
        } values;

        friend bool operator==(const Props& a, const Props& b) { return a.values == b.values; }
    };

    explicit TitlesSettingsComponent(QWidget* parent = nullptr);

    void setProps(const Props& props);
    bool isExpanded() const { return isExpanded_; }

private:
    void setExpanded(bool expanded);
    void refresh();

    Props props_;
    bool hasProps_ = false;
    bool shownEnabled_ = false;  // the toggle value the last props carried
    bool isExpanded_ = false;
    QCheckBox* toggle_;
    QPushButton* chevron_;
    QWidget* sliders_;
    QLabel* linesLabel_;
    SteppableSliderWithNSSlider* wordsSlider_;
    SteppableSliderWithNSSlider* linesSlider_;
};

}  // namespace tessaloom
