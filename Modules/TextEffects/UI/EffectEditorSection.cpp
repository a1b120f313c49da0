/*
 * Builds an effect's section once, a header above a column of editing rows, and refills it from
 * the bindings each time present runs. The callbacks given to the controls look in bindings_ when
 * they run, so present can swap the bindings without rebuilding a widget. Edits travel the other
 * way, from a control through the matching binding's set. Opening and closing goes through
 * setExpanded, which the header reaches by its onExpandedChange callback.
 */
#include "Modules/TextEffects/UI/EffectEditorSection.h"

#include <utility>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Modules/TextEffects/UI/EffectRowGrid.h"
#include "Modules/TextEffects/UI/EffectSectionHeader.h"
#include "Modules/TextEffects/UI/EffectSlider.h"
#include "Modules/TextEffects/UI/FillTypePicker.h"
#include "Modules/TextEffects/UI/GradientFillEditor.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom {

namespace {

using AccessibilityIds::TextEffects;

// Keeps an editor's accessibility name and the key of its localized title together, so one switch
// supplies both.
struct EffectEditorLook {
    TextEffects id;
    const char* titleKey;
};

// The return after the switch covers a value outside the listed enumerators and gives it the face
// editor's entry.
EffectEditorLook effectEditorLook(EffectEditor editor) {
    switch (editor) {
        case EffectEditor::face: return {TextEffects::faceEditor, "text_effects_face"};
        case EffectEditor::outline: return {TextEffects::outlineEditor, "text_effects_outline"};
        case EffectEditor::glow: return {TextEffects::glowEditor, "text_effects_glow"};
        case EffectEditor::dropShadow: return {TextEffects::dropShadowEditor, "text_effects_drop_shadow"};
    }
    return {TextEffects::faceEditor, "text_effects_face"};
}

// The content stays editable while dimmed, so only the opacity changes.
constexpr double dimmedEffectOpacity = 0.35;

}  // namespace

// Names are compared exactly, and whatever is not listed falls through to the angle row, so
// "angle" needs no test and a further field needs its own line.
AccessibilityIds::TextEffects effectRowIdentifier(const std::string& field) {
    if (field == "opacity") return TextEffects::opacityRow;
    if (field == "blur") return TextEffects::blurRow;
    if (field == "width") return TextEffects::widthRow;
    if (field == "radius") return TextEffects::radiusRow;
    if (field == "distance") return TextEffects::distanceRow;
    return TextEffects::angleRow;
}

// No stored value reaches the controls here, because bindings_ holds constants until the first
// present. Rows appear on screen in the order they are added.
EffectEditorSection::EffectEditorSection(EffectEditor editor, bool showGradientFill, QWidget* parent)
    : QWidget(parent), editor_(editor), showGradientFill_(showGradientFill), main_(unaflow::QtMainExecutor::create()) {
    const EffectEditorLook look = effectEditorLook(editor);
    nameTextEffectsPart(*this, look.id);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 0, 24, 0);
    stack->setSpacing(12);

    header_ = new EffectSectionHeader(this);
    stack->addWidget(header_);

    content_ = new QWidget(this);
    nameTextEffectsPart(*content_, TextEffects::sectionContent);
    // The effect covers content_ with all the rows inside it, while the header, a sibling, keeps
    // full strength. The widget takes ownership of the effect.
    dimming_ = new QGraphicsOpacityEffect(content_);
    content_->setGraphicsEffect(dimming_);
    auto* rows = new QVBoxLayout(content_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);

    if (showGradientFill_) {
        fillTypePicker_ = new FillTypePicker(content_);
        rows->addWidget(fillTypePicker_);
    }

    colorRow_ = new EffectColorRow(
        QString::fromStdString(platform::Localizer::localized("text_effects_color")),
        unaflow::Binding<captions::Color>([this] { return bindings_.color.get(); },
                                          [this](const captions::Color& color) {
                                              // The copy keeps the binding alive through its own
                                              // set: the write may bring new props, and present
                                              // would then replace bindings_ under the running
                                              // call.
                                              const auto binding = bindings_.color;
                                              binding.set(color);
                                          }),
        main_, content_);
    // Under the fill-type switch the label keeps its place but is not drawn: the switch shows it.
    if (showGradientFill_) {
        QPalette labelPalette = colorRow_->label()->palette();
        labelPalette.setColor(QPalette::WindowText, QColor(Qt::transparent));
        colorRow_->label()->setPalette(labelPalette);
    }
    rows->addWidget(colorRow_);

    if (showGradientFill_) {
        // It follows the colour row directly, and present shows only one of the two. A hidden
        // widget takes no room in the layout, so they share one place.
        gradientEditor_ = new GradientFillEditor(main_, content_);
        rows->addWidget(gradientEditor_);
    }

    const std::vector<EffectEditorRow>& table = effectEditorRows(editor_);
    for (std::size_t index = 0; index < table.size(); ++index) {
        // Slider i belongs to table row i. present relies on this match when it fills the sliders
        // and picks their bindings.
        auto* slider = new EffectSlider(content_);
        nameTextEffectsPart(*slider, effectRowIdentifier(table[index].field));
        rows->addWidget(slider);
        sliders_.push_back(slider);
    }
    stack->addWidget(content_);
    stack->addStretch(1);  // a taller panel leaves its room below the section
    content_->setVisible(false);
}

// The bindings are stored first, since everything below reads through them. header_->setProps can
// call back into setExpanded before it returns: if the effect has gone from off to on since the
// last call, the section opens in the middle of this method.
void EffectEditorSection::present(Bindings bindings) {
    bindings_ = std::move(bindings);
    const bool enabled = bindings_.isEnabled.get();

    EffectSectionHeader::Props header;
    header.title = QString::fromStdString(platform::Localizer::localized(effectEditorLook(editor_).titleKey));
    header.isEnabled = enabled;
    header.isExpanded = isExpanded_;
    header.onEnabledChange = [this](bool value) {
        const auto binding = bindings_.isEnabled;
        binding.set(value);
    };
    header.onExpandedChange = [this](bool value) { setExpanded(value); };
    header_->setProps(std::move(header));

    dimming_->setOpacity(enabled ? 1.0 : dimmedEffectOpacity);

    const captions::FillType fillType = bindings_.fillType.get();
    if (fillTypePicker_) {
        fillTypePicker_->setProps({fillType, [this](captions::FillType value) {
                                       const auto binding = bindings_.fillType;
                                       binding.set(value);
                                   }});
    }
    // Without the switch the colour row edits the colour whatever fill is stored.
    const bool showsGradient = showGradientFill_ && fillType == captions::FillType::gradient;
    colorRow_->setVisible(!showsGradient);
    // The well got its binding once, in the constructor, so unlike the controls given new props it
    // has to be told to read the value again.
    colorRow_->well()->updateFromBinding();
    if (gradientEditor_) {
        gradientEditor_->setVisible(showsGradient);
        gradientEditor_->setProps({unaflow::Binding<captions::GradientFill>(
            [this] { return bindings_.gradient.get(); },
            [this](const captions::GradientFill& gradient) {
                const auto binding = bindings_.gradient;
                binding.set(gradient);
            }),
                                   std::string()});
    }

    const std::vector<EffectEditorRow>& table = effectEditorRows(editor_);
    for (std::size_t index = 0; index < sliders_.size(); ++index) {
        EffectSlider::Props row;
        row.title = QString::fromStdString(platform::Localizer::localized(table[index].labelKey));
        // With three table rows and two bindings, index 2 shows the table's default value instead
        // of reading past the end.
        row.value = index < bindings_.rows.size() ? bindings_.rows[index].get() : table[index].slider.defaultValue;
        row.row = table[index].slider;
        row.suffix = table[index].suffix;
        row.onChange = [this, index](double value) {
            // Checked at the time of the edit, as bindings_ may have been replaced since the
            // callback was made. An edit on a row without a binding is dropped.
            if (index >= bindings_.rows.size()) return;
            const auto binding = bindings_.rows[index];
            binding.set(value);
        };
        sliders_[index]->setProps(std::move(row));
    }
}

// Keeps three things in step: the section's own flag, the header's copy and the content's
// visibility. The header asks for the opposite of its copy on a chevron click, so a stale copy
// would make the next click ask for the state already shown. header_->setExpanded does not call
// back, so this cannot loop.
void EffectEditorSection::setExpanded(bool expanded) {
    isExpanded_ = expanded;
    header_->setExpanded(expanded);
    content_->setVisible(expanded);
}

}  // namespace tessaloom
