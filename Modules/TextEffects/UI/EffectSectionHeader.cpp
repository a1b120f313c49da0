/*
 * Lays out the check box, title and chevron of a section and turns their clicks into the callbacks
 * held in props_. A change of the on/off value, whether clicked or brought by new props, also asks
 * the owner to open or close the section, and lastEnabled_ makes sure one change asks once. The
 * owner answers through setExpanded, which turns the chevron.
 */
#include "Modules/TextEffects/UI/EffectSectionHeader.h"

#include <utility>

#include <QAbstractButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVariantAnimation>

#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitCheckBox.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Unaflow/Qt/EditorSetters.h"

namespace tessaloom {

// The kit has no chevron picture, so it is drawn: an up-pointing chevron at the weight of a 14-point
// semibold symbol, turned half a turn to point down, in a 20 by 20 frame that takes clicks everywhere.
class EffectSectionChevron : public QAbstractButton {
public:
    explicit EffectSectionChevron(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(20, 20);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        turn_.setDuration(500);
        turn_.setEasingCurve(QEasingCurve::OutCubic);
        // Each animation step stores the angle and repaints, so degrees_ holds what is on screen
        // even when a turn is cut short.
        connect(&turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            degrees_ = value.toDouble();
            update();
        });
    }

    // The dynamic property "pointsUp" holds the direction last asked for and is invalid until the
    // first call. That first call, or one made while hidden, jumps to the target; a repeated
    // direction returns early and leaves a running turn alone.
    void pointUp(bool up) {
        if (property("pointsUp").isValid() && property("pointsUp").toBool() == up) return;
        const bool first = !property("pointsUp").isValid();
        setProperty("pointsUp", up);
        const double target = up ? 0.0 : 180.0;
        turn_.stop();
        if (first || !isVisible()) {
            degrees_ = target;
            update();
            return;
        }
        // Starts from the current angle, not from the opposite end: a turn towards 180 reversed at
        // 90 runs from 90 back to 0 without a jump.
        turn_.setStartValue(degrees_);
        turn_.setEndValue(target);
        turn_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre first, so the rotation turns the chevron in place. Since
        // y grows downwards, the tip at -2.5 points up, and half a turn brings it to 2.5, pointing
        // down.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(degrees_);
        QPen pen(qColor("quaternary"), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath path;
        path.moveTo(-5, 2.5);
        path.lineTo(0, -2.5);
        path.lineTo(5, 2.5);
        painter.drawPath(path);
    }

private:
    QVariantAnimation turn_;
    double degrees_ = 0;
};

EffectSectionHeader::EffectSectionHeader(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    checkBox_ = new KitCheckBox(this);
    nameTextEffectsPart(*checkBox_, AccessibilityIds::TextEffects::sectionCheckBox);
    row->addWidget(checkBox_);
    title_ = new QLabel(this);
    nameTextEffectsPart(*title_, AccessibilityIds::TextEffects::sectionTitle);
    title_->setFont(Font::title3());
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, qColor("white"));
    title_->setPalette(palette);
    row->addWidget(title_);
    row->addStretch(1);
    chevron_ = new EffectSectionChevron(this);
    nameTextEffectsPart(*chevron_, AccessibilityIds::TextEffects::sectionChevron);
    row->addWidget(chevron_);

    connect(checkBox_, &QCheckBox::toggled, this, [this](bool checked) {
        // Copies: a call may bring new props, which replace the functions while they run.
        const auto onEnabledChange = props_.onEnabledChange;
        if (onEnabledChange) onEnabledChange(checked);
        // If the callback already brought new props with this value, lastEnabled_ matches and this
        // call does nothing.
        enabledChanged(checked);
    });
    connect(chevron_, &QAbstractButton::clicked, this, [this] {
        const auto onExpandedChange = props_.onExpandedChange;
        // Only asks for the opposite state; props_.isExpanded and the chevron change when the
        // owner answers.
        if (onExpandedChange) onExpandedChange(!props_.isExpanded);
    });
}

void EffectSectionHeader::setProps(Props props) {
    // Stored before anything else, so a callback reached further down is the new one.
    props_ = std::move(props);
    if (title_->text() != props_.title) title_->setText(props_.title);
    unaflow::setCheckedIfChanged(*checkBox_, props_.isEnabled);
    chevron_->pointUp(props_.isExpanded);
    // Showing the header leaves the section as the screen has it; a later switch opens or shuts it.
    if (!hasProps_) {
        hasProps_ = true;
        lastEnabled_ = props_.isEnabled;
        return;
    }
    enabledChanged(props_.isEnabled);
}

// Does not call onExpandedChange, so the owner can use it from within that callback.
void EffectSectionHeader::setExpanded(bool expanded) {
    props_.isExpanded = expanded;
    chevron_->pointUp(expanded);
}

// Compares with the last value seen, so a section closed by its chevron while the effect is on
// stays closed through updates that leave the effect on. The new value is recorded before the
// callback runs, so a nested call with the same value stops at the check.
void EffectSectionHeader::enabledChanged(bool enabled) {
    if (enabled == lastEnabled_) return;
    lastEnabled_ = enabled;
    const auto onExpandedChange = props_.onExpandedChange;
    if (onExpandedChange) onExpandedChange(enabled);
}

}  // namespace tessaloom
