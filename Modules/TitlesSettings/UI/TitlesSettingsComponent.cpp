/*
 * Builds the panel's widgets once and afterwards only redraws them from the props. User input goes
 * out through the bindings in `props_`, while what is drawn comes back in through `setProps`,
 * which stores the props, decides whether the panel opens or closes, and calls `refresh`. The
 * chevron is the exception: it changes the open state held here and writes no binding. `refresh`
 * uses every widget the constructor makes, so it can run only once all of them exist.
 */
#include "Modules/TitlesSettings/UI/TitlesSettingsComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "AccessibilityIds/Captions.h"
#include "BaseKit/StringFormat.h"
#include "Code/Common/UI/KitCheckBox.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/AccessibilityIdentifier.h"
#include "Code/Common/UI/HintView.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/SteppableSliderWithNSSlider.h"
#include "Modules/TitlesSettings/UI/TitlesSettingsHintView.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

using AccessibilityIds::Captions;

// The kit has no "chevron.up" picture: a semibold chevron about 14 pixels wide, drawn upright and
// turned half a turn while the panel is closed.
class TitlesSettingsChevron final : public QPushButton {
public:
    explicit TitlesSettingsChevron(QWidget* parent) : QPushButton(parent) {
        setFixedSize(20, 20);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet("QPushButton { border: none; background: transparent; }");
    }
    void setPointsUp(bool up) {
        pointsUp_ = up;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With the origin at the centre, the half turn leaves the chevron in place. In the 20 by
        // 20 button the tip at (0, -3) lands on (10, 7) pointing up and on (10, 13) pointing down.
        painter.translate(width() / 2.0, height() / 2.0);
        if (!pointsUp_) painter.rotate(180.0);
        QPainterPath path;
        path.moveTo(-6, 3);
        path.lineTo(0, -3);
        path.lineTo(6, 3);
        // The path is 12 wide; the round caps of the 2.2 pen add 1.1 at either end, which gives
        // about 14.
        QPen pen(qColor("quaternary"), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(path);
    }

private:
    bool pointsUp_ = false;
};

// The title: tapping it flips the toggle.
class TitlesSettingsTitle final : public QPushButton {
public:
    explicit TitlesSettingsTitle(QWidget* parent) : QPushButton(parent) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(Font::of(FontSpec{FontFace::sourceSansProSemiBold, 20}));
        setStyleSheet(QString("QPushButton { border: none; background: transparent; text-align: left; color: %1; }")
                          .arg(qColor("white").name()));
    }
};

QLabel* rowLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(Font::of(FontSpec{FontFace::sourceSansProBold, 16}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, qColor("white"));
    label->setPalette(palette);
    return label;
}

}  // namespace

TitlesSettingsComponent::TitlesSettingsComponent(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(12);
    outer->setContentsMargins(24, 0, 24, 0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    toggle_ = new KitCheckBox(this);
    setAccessibilityIdentifier(toggle_, Captions::titlesSettingsToggle);
    // Connected to `clicked`, which Qt emits for user input but not for `setChecked`. `refresh`
    // can therefore set the box from the props without writing the value back to the binding.
    connect(toggle_, &QCheckBox::clicked, this, [this](bool checked) { props_.isMultilineEnabled.set(checked); });
    header->addWidget(toggle_);

    auto* titleRow = new QHBoxLayout;
    auto* title = new TitlesSettingsTitle(this);
    title->setText(QString::fromStdString(platform::Localizer::localized("titles_settings_title")));
    setAccessibilityIdentifier(title, Captions::titlesSettingsTitle);
    // Inverts the value the binding reads now, not the one last drawn. The check box is not
    // touched here; it follows when the next props arrive.
    connect(title, &QPushButton::clicked, this,
            [this] { props_.isMultilineEnabled.set(!props_.isMultilineEnabled.get()); });
    titleRow->addWidget(title);
    auto* hint = new HintView([] { return new TitlesSettingsHintView; }, this);
    setAccessibilityIdentifier(hint, Captions::titlesSettingsHint);
    titleRow->addWidget(hint);
    titleRow->addStretch(1);
    header->addLayout(titleRow, 1);

    chevron_ = new TitlesSettingsChevron(this);
    setAccessibilityIdentifier(chevron_, Captions::titlesSettingsChevron);
    connect(chevron_, &QPushButton::clicked, this, [this] { setExpanded(!isExpanded_); });
    header->addWidget(chevron_, 0, Qt::AlignCenter);
    outer->addLayout(header);

    sliders_ = new QWidget(this);
    setAccessibilityIdentifier(sliders_, Captions::titlesSettingsSliders);
    auto* block = new QVBoxLayout(sliders_);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(32);

    auto* wordsRow = new QVBoxLayout;
    wordsRow->setSpacing(4);
    auto* wordsLabel = rowLabel(sliders_);
    wordsLabel->setText(QString::fromStdString(platform::Localizer::localized("titles_settings_words_in_line")));
    wordsRow->addWidget(wordsLabel, 0, Qt::AlignLeft);
    // The lambda looks up the binding in `props_` when it is called. The slider is made before any
    // props arrive and is never remade, so a binding copied here would stay the read-only default.
    wordsSlider_ = new SteppableSliderWithNSSlider(
        1, 20, 1, unaflow::Binding<double>::deferred([this] { return props_.maximumWordsInLine; }), sliders_);
    setAccessibilityIdentifier(wordsSlider_, Captions::titlesSettingsWordsSlider);
    wordsRow->addWidget(wordsSlider_);
    block->addLayout(wordsRow);

    auto* linesRow = new QVBoxLayout;
    linesRow->setSpacing(4);
    linesLabel_ = rowLabel(sliders_);
    setAccessibilityIdentifier(linesLabel_, Captions::titlesSettingsLinesLabel);
    linesRow->addWidget(linesLabel_, 0, Qt::AlignLeft);
    linesSlider_ = new SteppableSliderWithNSSlider(
        1, 10, 1, unaflow::Binding<double>::deferred([this] { return props_.multilineValue; }), sliders_);
    setAccessibilityIdentifier(linesSlider_, Captions::titlesSettingsLinesSlider);
    linesRow->addWidget(linesSlider_);
    block->addLayout(linesRow);

    // `refresh` casts the widget's graphics effect and uses it without a null check, so the effect
    // has to be installed before the first call below. The widget takes ownership of it.
    sliders_->setGraphicsEffect(new QGraphicsOpacityEffect(sliders_));
    outer->addWidget(sliders_);
    outer->addStretch(1);

    // Draws the default props: panel closed, toggle off.
    refresh();
}

void TitlesSettingsComponent::setProps(const Props& props) {
    props_ = props;
    // Taken from the recorded values, because the bindings of the old and the new props may both
    // read the same live store and would then show no difference. With recorded values, off then
    // on opens the panel, while on then on leaves a panel closed by the chevron closed.
    const bool enabled = props_.values.isMultilineEnabled;
    // A change of the toggle's value opens or closes the panel; the first props only set it.
    if (hasProps_ && enabled != shownEnabled_) isExpanded_ = enabled;
    hasProps_ = true;
    // Updated after the comparison above, which needs the value of the previous props.
    shownEnabled_ = enabled;
    refresh();
}

void TitlesSettingsComponent::setExpanded(bool expanded) {
    isExpanded_ = expanded;
    refresh();
}

void TitlesSettingsComponent::refresh() {
    const auto& values = props_.values;
    toggle_->setChecked(values.isMultilineEnabled);
    static_cast<TitlesSettingsChevron*>(chevron_)->setPointsUp(isExpanded_);
    // Open and enabled are independent: with the toggle off the chevron can still open the panel,
    // which then shows its sliders at 0.4 opacity and takes no input.
    sliders_->setVisible(isExpanded_);
    sliders_->setEnabled(values.isMultilineEnabled);
    static_cast<QGraphicsOpacityEffect*>(sliders_->graphicsEffect())->setOpacity(values.isMultilineEnabled ? 1.0 : 0.4);
    // Makes the value fit for the integer cast below, which is undefined for NaN, infinity or a
    // number outside the 64-bit range. Non-finite values become 0, others are held within 1e15
    // either way and cut towards zero, so 2.9 is shown as 2.
    const double lines = std::isfinite(values.multilineValue) ? std::trunc(std::clamp(values.multilineValue, -1e15, 1e15)) : 0.0;
    linesLabel_->setText(QString::fromStdString(basekit::format(
        platform::Localizer::localized("titles_settings_lines_count"), static_cast<std::int64_t>(lines))));
    // The sliders are given no value here: each has only its deferred binding to read from, so
    // `props_` must already hold the new props.
    wordsSlider_->refresh();
    linesSlider_->refresh();
}

}  // namespace tessaloom
