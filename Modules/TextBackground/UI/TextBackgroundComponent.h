#pragma once

#include <memory>

#include <QWidget>

#include "Modules/Captions/Core/Color.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace tessaloom {

class EffectColorRow;
class EffectSectionHeader;

// The section that turns the box behind the titles on and off and sets its colour: the header (check
// box, title, chevron) and, while open, one row with the colour label and a 48 by 22 well, 24 in
// from the left and right. While the background is off the row is drawn at 0.35 and disabled.
// `width`, `height` and `cornerRadius` are bound but have no control here, so the box keeps the size
// and rounding the form holds. Open or closed is the section's own, as in the effect editors; on
// screen the body unfolds and folds away with the spring of the edit-titles panels (object name of
// the animation: "sectionReveal", running from 0, folded, to 1, open).
// Parts: textBackground, sectionCheckBox, sectionChevron, colorRow, colorLabel, colorWell of
// AccessibilityIds::TextEffects.
class TextBackgroundComponent : public QWidget {
public:
    struct Props {
        unaflow::Binding<bool> isTextBackgroundEnabled = unaflow::Binding<bool>::constant(false);
        unaflow::Binding<captions::Color> textBackgroundColor =
            unaflow::Binding<captions::Color>::constant(captions::Color::white());
        unaflow::Binding<double> width = unaflow::Binding<double>::constant(0);
        unaflow::Binding<double> height = unaflow::Binding<double>::constant(0);
        unaflow::Binding<double> cornerRadius = unaflow::Binding<double>::constant(0);

        // What the bindings read when the props were made; tells one set of props from the next.
        struct Values {
            bool isTextBackgroundEnabled = false;
            captions::Color textBackgroundColor = captions::Color::white();
            double width = 0;
            double height = 0;
            double cornerRadius = 0;
            friend bool operator==(const Values&, const Values&) = default;
        } values;

        friend bool operator==(const Props& a, const Props& b) { return a.values == b.values; }
    };

    explicit TextBackgroundComponent(QWidget* parent = nullptr);

    void setProps(const Props& props);
    const Props& props() const { return props_; }
    bool isExpanded() const { return isExpanded_; }

private:
    void setExpanded(bool expanded);
    void showRevealed(double fraction);

    Props props_;
    bool isExpanded_ = false;
    std::shared_ptr<unaflow::Executor> main_;
    EffectSectionHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
    EffectColorRow* colorRow_ = nullptr;
    QGraphicsOpacityEffect* dimming_ = nullptr;
    QVariantAnimation* reveal_ = nullptr;
    double revealed_ = 0;
};

}  // namespace tessaloom
