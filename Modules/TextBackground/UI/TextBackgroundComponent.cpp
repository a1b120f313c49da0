#include "Modules/TextBackground/UI/TextBackgroundComponent.h"

#include <utility>

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/TextEffects/UI/EffectSectionHeader.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom {

namespace {
constexpr double dimmedBackgroundOpacity = 0.35;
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
    colorRow_ = new QWidget(body_);
    nameTextEffectsPart(*colorRow_, TextEffects::colorRow);
    dimming_ = new QGraphicsOpacityEffect(colorRow_);
    colorRow_->setGraphicsEffect(dimming_);
    auto* row = new QHBoxLayout(colorRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* label = new QLabel(QString::fromStdString(platform::Localizer::localized("text_preferences_color")), colorRow_);
    nameTextEffectsPart(*label, TextEffects::colorLabel);
    label->setFixedWidth(130);
    label->setFont(Font::callout());
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor("white"));
    label->setPalette(palette);
    row->addWidget(label);
    colorWell_ = new basekit::ColorPickerPopoverView(
        unaflow::Binding<captions::Color>([this] { return props_.textBackgroundColor.get(); },
                                          [this](const captions::Color& color) {
                                              const auto binding = props_.textBackgroundColor;
                                              binding.set(color);
                                          }),
        main_, colorRow_);
    nameTextEffectsPart(*colorWell_, TextEffects::colorWell);
    colorWell_->setFixedSize(48, 22);
    row->addWidget(colorWell_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    bodyLayout->addWidget(colorRow_);
    stack->addWidget(body_);
    stack->addStretch(1);
    body_->setVisible(false);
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
    colorWell_->updateFromBinding();
}

void TextBackgroundComponent::setExpanded(bool expanded) {
    isExpanded_ = expanded;
    header_->setExpanded(expanded);
    body_->setVisible(expanded);
}

}  // namespace tessaloom
