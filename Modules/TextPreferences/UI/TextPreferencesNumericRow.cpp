/*
 * Builds one numeric row and keeps its controls in step with a value held outside it. Slider,
 * field, reset and double click all end in `write`, which passes the number to the callback in the
 * props. The row does not change `props_.value` itself; the accepted value comes back through
 * `setProps`. The kind selects the range and default and decides which of the two slider pointers
 * is set, while the other stays null. Before the first `setProps` there is no callback, so a
 * change goes nowhere.
 */
#include "Modules/TextPreferences/UI/TextPreferencesNumericRow.h"

#include <cmath>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "AccessibilityIds/TextPreferences.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/UI/BidirectionalSlider.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/HintView.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/TextEffects/UI/EffectRowGrid.h"
#include "Modules/TextPreferences/TextPreferencesValuePaths.h"
#include "Unaflow/Qt/EditorSetters.h"

namespace tessaloom {

namespace {

// There is no default label, so a compiler can warn when a new kind has no row here. The return
// after the switch covers a value outside the enumeration.
const TextPreferencesRow& valueRowOf(TextPreferencesNumericRow::Kind kind) {
    switch (kind) {
        case TextPreferencesNumericRow::Kind::size: return fontSizeRow;
        case TextPreferencesNumericRow::Kind::lineSpacing: return lineSpacingRow;
        case TextPreferencesNumericRow::Kind::tracking: return trackingRow;
        case TextPreferencesNumericRow::Kind::baseline: return baselineRow;
    }
    return fontSizeRow;
}

// Halves round away from zero: 12.5 gives 13 and -2.5 gives -3.
int numericRowSliderStep(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

QWidget* makeTextPreferencesLabel(const QString& title, std::optional<HintInfo> hint, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedWidth(130);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Without a title the box still keeps its width, so the controls after it stay in line with
    // those of other rows.
    if (!title.isEmpty()) {
        auto* label = new QLabel(title, box);
        label->setFont(Font::callout());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, qColor("white"));
        label->setPalette(palette);
        layout->addWidget(label);
    }
    if (hint) {
        auto* button = new HintView(std::move(*hint), {}, box);
        AccessibilityIds::detail::applyIdentifier(*button,
                                                  AccessibilityIds::elementValue(AccessibilityIds::TextPreferences::rowHint));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return box;
}

TextPreferencesNumericRow::TextPreferencesNumericRow(Kind kind, const QString& title, std::optional<HintInfo> hint,
                                                     QWidget* parent)
    : QWidget(parent), kind_(kind) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(makeTextPreferencesLabel(title, std::move(hint), this));

    const ValueRange range = valueRowOf(kind).range;
    if (kind == Kind::size || kind == Kind::lineSpacing) {
        slider_ = makeEffectRowSlider(this);
        slider_->setRange(numericRowSliderStep(range.lower), numericRowSliderStep(range.upper));
        // A position for which the row yields no value is dropped without a write.
        connect(slider_, &QSlider::valueChanged, this, [this](int position) {
            if (const auto stored = wholeValueInRow(valueRowOf(kind_), position)) write(*stored);
        });
        row->addWidget(slider_);
    } else {
        // The two-way slider rounds and clamps what it writes itself.
        twoWaySlider_ = new BidirectionalSlider(
            unaflow::Binding<double>([this] { return props_.value; }, [this](const double& value) { write(value); }),
            range.lower, range.upper, 10, this);
        twoWaySlider_->setFixedWidth(189);
        row->addWidget(twoWaySlider_);
    }
    field_ = makeEffectRowField(this);
    row->addWidget(field_);
    reset_ = makeEffectResetButton(this);
    row->addWidget(reset_);
    row->addStretch(1);

    connect(field_, &QLineEdit::editingFinished, this, [this] { commitField(); });
    // Giving up focus can raise `editingFinished` a second time for one press of Return. The
    // modified flag tested in `commitField` turns the extra call into nothing.
    connect(field_, &QLineEdit::returnPressed, this, [this] { field_->clearFocus(); });
    connect(reset_, &QPushButton::clicked, this, [this] { write(defaultValue()); });
}

void TextPreferencesNumericRow::setProps(Props props) {
    props_ = std::move(props);
    if (slider_) {
        const ValueRange range = valueRowOf(kind_).range;
        // Clamping touches the handle alone: a stored value beyond the range puts the handle at
        // the end, while the field below still shows the value itself.
        unaflow::setValueIfIdle(*slider_, numericRowSliderStep(clampedToRange(props_.value, range)));
    }
    if (twoWaySlider_) twoWaySlider_->update();
    unaflow::setTextIfIdle(*field_, fieldText(props_.value));
}

double TextPreferencesNumericRow::defaultValue() const { return valueRowOf(kind_).defaultValue; }

// The format chosen here has to match the parser chosen in `commitField`, since text written by
// one is read back by the other. Tracking has its own pair.
QString TextPreferencesNumericRow::fieldText(double value) const {
    const std::string text =
        kind_ == Kind::tracking ? trackingFieldText(value, props_.locale) : textPreferencesFieldText(value, props_.locale);
    return QString::fromStdString(text);
}

void TextPreferencesNumericRow::commitField() {
    // Leaving a field the user did not touch writes nothing.
    if (!field_->isModified()) return;
    // Cleared before anything is written, so that another `editingFinished` during or after the
    // write does not commit the same edit twice.
    field_->setModified(false);
    const std::string typed = field_->text().toStdString();
    const std::optional<double> stored = kind_ == Kind::tracking
                                             ? trackingValueFromField(typed, props_.locale)
                                             : textPreferencesValueFromField(valueRowOf(kind_), typed, props_.locale);
    {
        // Show what is (or stays) stored before the store echoes it back: 12.5 typed shows 13.
        const QSignalBlocker blocker(field_);
        field_->setText(fieldText(stored.value_or(props_.value)));
    }
    // The write comes last because it may lead straight back into `setProps`; by then the field
    // already shows its final text.
    if (stored) write(*stored);
}

void TextPreferencesNumericRow::write(double value) {
    // A copy: the call may bring new props, which replace the function while it runs.
    const auto onWrite = props_.write;
    // Calling an empty `std::function` would throw, and default props carry an empty one.
    if (onWrite) onWrite(value);
}

void TextPreferencesNumericRow::mouseDoubleClickEvent(QMouseEvent* event) {
    write(defaultValue());
    event->accept();
}

}  // namespace tessaloom
