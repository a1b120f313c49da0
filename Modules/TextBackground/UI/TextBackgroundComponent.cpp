/*
 * Builds the text background section once and afterwards only refreshes it. New props go to the
 * header, the colour row and its dimming, while a click on the header's box or chevron comes back
 * through callbacks. Folding runs from setExpanded, which picks the target and starts the
 * animation, to showRevealed, which turns each animation step into a height for the body. The open
 * state lives in the widget, so new props never fold or unfold it.
 */
#include "Modules/TextBackground/UI/TextBackgroundComponent.h"

#include <cmath>
#include <utility>

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "Code/Common/CustomViews/SpringCurve.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Modules/TextEffects/UI/EffectRowGrid.h"
#include "Modules/TextEffects/UI/EffectSectionHeader.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom {

namespace {
constexpr double dimmedBackgroundOpacity = 0.35;
constexpr SpringCurve backgroundSectionSpring{0.5};
}  // namespace

TextBackgroundComponent::TextBackgroundComponent(QWidget* parent)
    : QWidget(parent), main_(unaflow::QtMainExecutor::create()) {
    using AccessibilityIds::TextEffects;
    nameTextEffectsPart(*this, TextEffects::textBackground);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 0, 24, 0);
    stack->setSpacing(12);
    header_ = new EffectSectionHeader(this);
    stack->addWidget(header_);

    body_ = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(12);
    // The row is made only once, so its binding looks into `props_` at every read and write and
    // follows whatever setProps stored last.
    colorRow_ = new EffectColorRow(
        QString::fromStdString(platform::Localizer::localized("text_preferences_color")),
        unaflow::Binding<captions::Color>([this] { return props_.textBackgroundColor.get(); },
                                          [this](const captions::Color& color) {
                                              // The binding is copied first: if the write leads
                                              // back into setProps, `props_` is replaced while
                                              // set() is still running, and the copy stays intact.
                                              const auto binding = props_.textBackgroundColor;
                                              binding.set(color);
                                          }),
        main_, body_);
    dimming_ = new QGraphicsOpacityEffect(colorRow_);
    colorRow_->setGraphicsEffect(dimming_);
    bodyLayout->addWidget(colorRow_);
    stack->addWidget(body_);
    stack->addStretch(1);
    // Matches the starting values of `isExpanded_` and `revealed_`: closed and fully folded.
    body_->setVisible(false);

    reveal_ = new QVariantAnimation(this);
    reveal_->setObjectName(QStringLiteral("sectionReveal"));
    // The spring gives its duration in seconds, the animation takes milliseconds.
    reveal_->setDuration(static_cast<int>(std::lround(backgroundSectionSpring.duration() * 1000)));
    connect(reveal_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showRevealed(value.toDouble()); });
}

void TextBackgroundComponent::setProps(const Props& props) {
    props_ = props;
    const bool enabled = props_.isTextBackgroundEnabled.get();
    EffectSectionHeader::Props header;
    header.title = QString::fromStdString(platform::Localizer::localized("text_preferences_text_background"));
    header.isEnabled = enabled;
    header.isExpanded = isExpanded_;
    header.onEnabledChange = [this](bool value) {
        const auto binding = props_.isTextBackgroundEnabled;
        binding.set(value);
    };
    header.onExpandedChange = [this](bool value) { setExpanded(value); };
    header_->setProps(std::move(header));
    colorRow_->setEnabled(enabled);
    dimming_->setOpacity(enabled ? 1.0 : dimmedBackgroundOpacity);
    // The well reads through the binding, so this has to follow the assignment to `props_`.
    colorRow_->well()->updateFromBinding();
}

void TextBackgroundComponent::setExpanded(bool expanded) {
    isExpanded_ = expanded;
    header_->setExpanded(expanded);
    reveal_->stop();
    const double target = expanded ? 1.0 : 0.0;
    // Off screen there is no movement to show, so the body goes straight to its end state.
    if (!isVisible()) {
        showRevealed(target);
        return;
    }
    // From wherever a running fold had got to, so a quick second click turns it back smoothly.
    reveal_->setStartValue(revealed_);
    reveal_->setEndValue(target);
    // Progress stays linear because showRevealed applies the spring itself; an easing curve here
    // would bend the motion twice.
    reveal_->setEasingCurve(QEasingCurve::Linear);
    reveal_->start();
}

// `fraction` is the linear progress of the fold, not the share of the height. It is kept in
// `revealed_`, where the next setExpanded starts from.
void TextBackgroundComponent::showRevealed(double fraction) {
    revealed_ = fraction;
    // An opening section shows its body at once, folded flat; a closed one hides it at the end.
    if (fraction <= 0 && !isExpanded_) {
        body_->setVisible(false);
        // The height limit left by the last step is lifted, so that it doesn't outlast the fold.
        body_->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    if (fraction >= 1) {
        body_->setMaximumHeight(QWIDGETSIZE_MAX);
        body_->setVisible(true);
        return;
    }
    // The spring runs on the unfolded height: the body is cut from below while it moves.
    body_->setVisible(true);
    // The size hint comes from the layout and ignores the height limit, so it gives the full
    // height at every step. With a hint of 40 and a spring value of 0.5 the body is 20 high.
    const int full = body_->sizeHint().height();
    body_->setMaximumHeight(static_cast<int>(std::lround(full * backgroundSectionSpring.value(fraction))));
}

}  // namespace tessaloom
