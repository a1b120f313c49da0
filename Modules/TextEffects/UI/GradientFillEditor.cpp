/*
 * Shows one gradient as two colour wells, two numeric rows and a menu, and sends edits back
 * through the binding in props_. Each control knows only its own field: its handler passes a small
 * change to writeGradient, which reads the current gradient, alters that field and sets the whole
 * gradient again. In the other direction setProps stores the new binding and refreshes the
 * controls from it. The numeric rows share one helper widget that keeps the last shown value, so
 * that unusable text can be replaced.
 */
#include "Modules/TextEffects/UI/GradientFillEditor.h"

#include <cmath>
#include <optional>
#include <utility>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Modules/Captions/Core/InterpolationMode.h"
#include "Modules/TextEffects/EffectValuePaths.h"
#include "Modules/TextEffects/UI/EffectRowGrid.h"
#include "Modules/TextEffects/UI/TextEffectsNames.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/EditorSetters.h"

namespace tessaloom {

namespace {

using AccessibilityIds::TextEffects;

// The slider moves in thousandths of the range, so the midpoint takes any fraction to three places.
constexpr int gradientSliderSteps = 1000;

// The returned row belongs to no layout yet, so the caller must add it to one; the label is
// already a child of the owner.
QHBoxLayout* gradientGridRow(QWidget* owner, const char* key) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(makeEffectGridLabel(QString::fromStdString(platform::Localizer::localized(key)), owner));
    return row;
}

QString interpolationText(captions::InterpolationMode mode) {
    switch (mode) {
        case captions::InterpolationMode::constant: return QStringLiteral("Constant");
        case captions::InterpolationMode::linear: return QStringLiteral("Linear");
        case captions::InterpolationMode::smooth: return QStringLiteral("Smooth");
    }
    // Reached only by a value outside the listed modes, which gets an empty text.
    return {};
}

}  // namespace

// A slider over the row's range, a plain decimal field and the reset, 16 apart. Both the slider and
// the field store the value clamped to the range; the field commits on Return or on leaving it, only
// when edited, and text that is not a number puts the stored value back.
class GradientValueGroup : public QWidget {
public:
    GradientValueGroup(GradientValueRow row, QWidget* parent) : QWidget(parent), row_(row) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        slider_ = makeEffectRowSlider(this);
        // The slider always runs from 0 to 1000, whatever the row's range; the handler below and
        // show convert between steps and values.
        slider_->setRange(0, gradientSliderSteps);
        layout->addWidget(slider_);
        field_ = makeEffectRowField(this);
        layout->addWidget(field_);
        reset_ = makeEffectResetButton(this);
        layout->addWidget(reset_);

        connect(slider_, &QSlider::valueChanged, this, [this](int step) {
            const double span = row_.range.upper - row_.range.lower;
            // The product is a double before the division, so no fraction is lost. With a range of
            // 0 to 360, step 250 gives 0 + 360 * 250 / 1000 = 90.
            write(gradientValueFromSlider(row_, row_.range.lower + span * step / gradientSliderSteps));
        });
        connect(field_, &QLineEdit::editingFinished, this, [this] { commitField(); });
        connect(reset_, &QPushButton::clicked, this, [this] { write(row_.defaultValue); });
    }

    std::function<void(double)> onChange;

    // Keeps the value and locale for a later commitField, then updates both widgets. A stored
    // value outside the range puts the slider at the nearer end, while the field text is made from
    // the unclamped value.
    void show(double stored, std::string locale) {
        stored_ = stored;
        locale_ = std::move(locale);
        const double span = row_.range.upper - row_.range.lower;
        // An empty range would divide by zero, so it puts the slider at step 0. Otherwise 0.5 in a
        // range of 0 to 1 becomes step 500.
        const double fraction = span > 0 ? (clampedToRange(stored, row_.range) - row_.range.lower) / span : 0;
        unaflow::setValueIfIdle(*slider_, static_cast<int>(std::lround(fraction * gradientSliderSteps)));
        unaflow::setTextIfIdle(*field_, QString::fromStdString(gradientFieldText(stored, locale_)));
    }

private:
    void commitField() {
        if (!field_->isModified()) return;
        // Cleared before the write, so a second editingFinished for the same edit does nothing.
        field_->setModified(false);
        const std::optional<double> value = gradientValueFromField(row_, field_->text().toStdString(), locale_);
        // Stays in force until the method returns, so the field also emits no signals while write
        // runs and new props arrive.
        const QSignalBlocker blocker(field_);
        // One call covers both outcomes: the converted number as it will be stored, or stored_
        // when the text gave none. Only the first is then written.
        field_->setText(QString::fromStdString(gradientFieldText(value.value_or(stored_), locale_)));
        if (value) write(*value);
    }

    void write(double value) {
        const auto callback = onChange;
        if (callback) callback(value);
    }

    // The row is a copy fixed at construction; show changes the value and locale but not the range
    // or default.
    GradientValueRow row_;
    double stored_ = 0;
    std::string locale_;
    QSlider* slider_ = nullptr;
    QLineEdit* field_ = nullptr;
    QPushButton* reset_ = nullptr;
};

GradientFillEditor::GradientFillEditor(std::shared_ptr<unaflow::Executor> main, QWidget* parent) : QWidget(parent) {
    nameTextEffectsPart(*this, TextEffects::gradientEditor);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    // The pointer to member selects which colour a well edits, so both wells share this code. The
    // binding's functions capture it by value because they outlive the constructor, and they look
    // up props_.gradient at each call, so a well follows new props without being rebuilt.
    const auto makeWell = [&](const char* key, TextEffects id, captions::Color captions::GradientFill::*field) {
        auto* row = gradientGridRow(this, key);
        auto* well = new basekit::ColorPickerPopoverView(
            unaflow::Binding<captions::Color>([this, field] { return props_.gradient.get().*field; },
                                              [this, field](const captions::Color& color) {
                                                  // Capturing by reference is enough here, as
                                                  // writeGradient runs the change before it returns.
                                                  writeGradient([&](captions::GradientFill& gradient) { gradient.*field = color; });
                                              }),
            main, this);
        nameTextEffectsPart(*well, id);
        well->setFixedSize(48, 22);
        row->addWidget(well);
        row->addStretch(1);
        stack->addLayout(row);
        return well;
    };
    startWell_ = makeWell("text_effects_start_color", TextEffects::gradientStartColorWell, &captions::GradientFill::startColor);
    endWell_ = makeWell("text_effects_end_color", TextEffects::gradientEndColorWell, &captions::GradientFill::endColor);

    const auto makeValueRow = [&](const char* key, TextEffects id, GradientValueRow rowValues,
                                  double captions::GradientFill::*field) {
        auto* row = gradientGridRow(this, key);
        auto* group = new GradientValueGroup(rowValues, this);
        nameTextEffectsPart(*group, id);
        // The group hands over a bare number; the captured field decides where in the gradient it
        // goes.
        group->onChange = [this, field](double value) {
            writeGradient([&](captions::GradientFill& gradient) { gradient.*field = value; });
        };
        row->addWidget(group);
        row->addStretch(1);
        stack->addLayout(row);
        return group;
    };
    // The qualified gradientMidpointRow is the accessibility identifier, while the unqualified one
    // holds the row's range and default. The angle row follows the same pattern.
    midpoint_ = makeValueRow("text_effects_midpoint", TextEffects::gradientMidpointRow, gradientMidpointRow,
                             &captions::GradientFill::midpoint);
    angle_ = makeValueRow("text_effects_angle", TextEffects::gradientAngleRow, gradientAngleRow, &captions::GradientFill::angle);

    auto* menuRow = gradientGridRow(this, "text_effects_interpolation");
    interpolation_ = new QComboBox(this);
    nameTextEffectsPart(*interpolation_, TextEffects::gradientInterpolationMenu);
    interpolation_->setFixedWidth(189);
    for (const captions::InterpolationMode mode : captions::allInterpolationModes) {
        // The raw value travels as item data, so the order of the menu need not match the
        // numbering of the modes.
        interpolation_->addItem(interpolationText(mode), static_cast<int>(captions::rawValue(mode)));
    }
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the update
    // in setProps cannot write back through this handler.
    connect(interpolation_, &QComboBox::activated, this, [this](int index) {
        const auto mode = captions::interpolationModeFromRawValue(interpolation_->itemData(index).toInt());
        // Item data that matches no mode gives no value, and the gradient is then left alone.
        if (mode) writeGradient([&](captions::GradientFill& gradient) { gradient.interpolation = *mode; });
    });
    menuRow->addWidget(interpolation_);
    menuRow->addStretch(1);
    stack->addLayout(menuRow);
    stack->addStretch(1);

    // Must stay last: setProps uses the wells, both groups and the menu without checking their
    // pointers.
    setProps({});
}

void GradientFillEditor::setProps(Props props) {
    // Stored first, because the wells' bindings read through props_ when updateFromBinding asks
    // for the colour.
    props_ = std::move(props);
    const captions::GradientFill gradient = props_.gradient.get();
    const std::string locale = props_.locale.empty() ? QLocale().name().toStdString() : props_.locale;
    startWell_->updateFromBinding();
    endWell_->updateFromBinding();
    midpoint_->show(gradient.midpoint, locale);
    angle_->show(gradient.angle, locale);
    // findData answers -1 for a mode missing from the menu, and setting that index leaves the menu
    // with no selection.
    const int index = interpolation_->findData(static_cast<int>(captions::rawValue(gradient.interpolation)));
    if (index != interpolation_->currentIndex()) {
        const QSignalBlocker blocker(interpolation_);
        interpolation_->setCurrentIndex(index);
    }
}

void GradientFillEditor::writeGradient(const std::function<void(captions::GradientFill&)>& change) const {
    // A copy: the write may bring new props, which replace the binding while it runs.
    const auto binding = props_.gradient;
    // Starting from the stored gradient keeps the other fields: setting the angle to 90 while the
    // midpoint is 0.3 writes 0.3 back unchanged.
    captions::GradientFill gradient = binding.get();
    change(gradient);
    binding.set(gradient);
}

}  // namespace tessaloom
