/*
 * Builds the caption typography panel once, in the constructor, and then keeps it in step with the
 * form through `setProps`. Form values flow down from `props_` into the numeric rows, the two font
 * menus, the alignment buttons and the position inputs. Edits flow back up through callbacks that
 * look in `props_` at the moment they run, so they use the bindings of the latest props. Position
 * inputs are replaced instead of updated, and `sentPositions_` tells an input's own numbers coming
 * back apart from changes made elsewhere. `setProps` stores the new props before it touches any
 * child, because the helpers it calls read `props_`.
 */
#include "Modules/TextPreferences/UI/TextPreferencesComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "AccessibilityIds/TextPreferences.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/SpringCurve.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/SteppableNumericInput.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TextAlignmentIconImage.h"
#include "Code/Common/UIKit/ButtonStyles.h"
#include "Modules/TextEffects/UI/EffectRowGrid.h"
#include "Modules/TextPreferences/UI/FontPreviewMenu.h"
#include "Modules/TextPreferences/UI/TextPreferencesNumericRow.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {

using AccessibilityIds::TextPreferences;
using Alignment = captions::TextStyle::TextAlignment;

constexpr double dimmedLineSpacingOpacity = 0.35;
// Used twice: its duration times 1000 is the fade's length in milliseconds, and its curve turns
// the fade's even progress into the colour mix at painting.
constexpr SpringCurve alignmentSpring{0.5};

// The index here is shared: entry i belongs to `positionFields_[i]`, `sentPositions_[i]` and place
// i in the inputs' layout, so x, y, z is also the order on screen.
constexpr std::array<std::pair<Axis, TextPreferences>, 3> positionAxes{
    {{Axis::x, TextPreferences::positionX}, {Axis::y, TextPreferences::positionY}, {Axis::z, TextPreferences::positionZ}}};

double positionCoordinate(const captions::Position& position, Axis axis) {
    switch (axis) {
        case Axis::x: return position.x;
        case Axis::y: return position.y;
        case Axis::z: return position.z;
        // `Axis::all` names no single coordinate and reads as 0; the inputs only ask for the axes
        // in `positionAxes`.
        case Axis::all: break;
    }
    return 0;
}

void namePreferencesPart(QWidget& widget, TextPreferences id) {
    AccessibilityIds::detail::applyIdentifier(widget, AccessibilityIds::elementValue(id));
}

QString localizedText(std::string_view key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// Takes localization keys, not finished text; both are looked up here, so a caller must not pass
// an already translated string.
HintInfo preferencesHint(std::string_view title, std::string_view description,
                         std::optional<ImageResource> image = std::nullopt) {
    HintInfo info;
    info.title = platform::Localizer::localized(title);
    info.description = platform::Localizer::localized(description);
    info.image = std::move(image);
    info.width = 490;
    return info;
}

// One alignment button: the value it sets, its identifier, and the padding left and right of its
// 22-wide icon.
struct AlignmentCase {
    Alignment alignment;
    TextPreferences id;
    double leading;
    double trailing;
};
// The order is the order on screen and the index into `alignmentButtons_`, which holds six. The
// separator follows the `right` entry, so moving that entry moves the line as well.
constexpr std::array<AlignmentCase, 6> alignmentCases{{
    {Alignment::left, TextPreferences::alignmentLeft, 0, 3.5},
    {Alignment::center, TextPreferences::alignmentCenter, 3.5, 3.5},
    {Alignment::right, TextPreferences::alignmentRight, 3.5, 0},
    {Alignment::justifyRight, TextPreferences::alignmentJustifyRight, 2, 3.5},
    {Alignment::justifyLeft, TextPreferences::alignmentJustifyLeft, 3.5, 3.5},
    {Alignment::justifyFull, TextPreferences::alignmentJustifyFull, 3.5, 3.5},
}};

// An alignment's icon, 22 by 22, as a plain button with its padding: "quaternary" when chosen, else
// white. On screen a change of choice fades between the two with the panels' spring.
class AlignmentButton final : public QAbstractButton {
public:
    AlignmentButton(const AlignmentCase& entry, QWidget* parent) : QAbstractButton(parent), entry_(entry) {
        // A click does not change the button's look by itself; the choice shows only when the
        // form's answer comes back through `setChosen`.
        setCheckable(false);
        setCursor(Qt::PointingHandCursor);
        // Widget sizes are whole numbers, so half units of padding round up: the left button is 22
        // + 0 + 3.5 = 25.5, made 26 wide, and the centre one is 22 + 3.5 + 3.5 = 29.
        setFixedSize(static_cast<int>(std::ceil(22 + entry.leading + entry.trailing)), 22);
        namePreferencesPart(*this, entry.id);
        fade_ = new QVariantAnimation(this);
        fade_->setObjectName(QStringLiteral("alignmentFade"));
        fade_->setDuration(static_cast<int>(std::lround(alignmentSpring.duration() * 1000)));
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            chosenAmount_ = value.toDouble();
            update();
        });
    }

    // An unchanged choice returns at once, so props that arrive during a fade neither restart it
    // nor cut it short.
    void setChosen(bool chosen, bool animated) {
        if (chosen_ == chosen) return;
        chosen_ = chosen;
        const double target = chosen ? 1.0 : 0.0;
        // A fade still running would go on writing `chosenAmount_` over the value set below.
        fade_->stop();
        if (!animated) {
            chosenAmount_ = target;
            update();
            return;
        }
        // Starts from the amount shown now, not from 0 or 1: a choice undone at 0.4 fades from 0.4
        // back to 0 without a jump.
        fade_->setStartValue(chosenAmount_);
        fade_->setEndValue(target);
        fade_->start();
    }
    bool isChosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // `chosenAmount_` moves evenly with time; the spring's shape comes in only here.
        const double mix = alignmentSpring.value(chosenAmount_);
        const QColor white = qColor("white");
        const QColor chosen = qColor("quaternary");
        // Mixes one channel and rounds it: from 255 to 55 at a mix of 0.25 gives 205. Alpha is
        // mixed the same way, so a translucent colour fades too.
        const auto channel = [mix](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * mix)); };
        const QColor tint(channel(white.red(), chosen.red()), channel(white.green(), chosen.green()),
                          channel(white.blue(), chosen.blue()), channel(white.alpha(), chosen.alpha()));
        const QPixmap icon = iconImage(entry_.alignment, QSize(22, 22), tint, devicePixelRatioF());
        // The source rectangle is the pixmap's full size in its own pixels, fitted into 22 by 22
        // widget units; on a dense screen the two sizes differ.
        painter.drawPixmap(QRectF(entry_.leading, 0, 22, 22), icon, QRectF(icon.rect()));
    }

private:
    AlignmentCase entry_;
    // The state last asked for; `chosenAmount_` is how far the drawing has come towards it, from 0
    // (white) to 1 (chosen).
    bool chosen_ = false;
    double chosenAmount_ = 0;
    QVariantAnimation* fade_ = nullptr;
};

// A row of controls at the leading edge, `spacing` apart, as wide as the panel.
QHBoxLayout* makePreferencesRow(QWidget* parent, std::optional<TextPreferences> id, int spacing, QWidget*& row) {
    // The new widget goes out through `row` and its layout is the return value: callers fill the
    // layout and hand the widget on.
    row = new QWidget(parent);
    if (id) namePreferencesPart(*row, *id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

// Rows are added from top to bottom. The position inputs are not made yet: the first `setProps`
// builds them, as `builtUpdateCount_` starts at -1 and the counter at 0.
TextPreferencesComponent::TextPreferencesComponent(QWidget* parent)
    : QWidget(parent), families_(QFontDatabase::families()) {
    namePreferencesPart(*this, TextPreferences::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(12);
    column->addWidget(makeHeader());

    sizeRow_ = new TextPreferencesNumericRow(TextPreferencesNumericRow::Kind::size,
                                             localizedText("text_preferences_size"), std::nullopt, this);
    namePreferencesPart(*sizeRow_, TextPreferences::sizeRow);
    column->addWidget(sizeRow_);
    column->addWidget(makeFontRow());
    column->addWidget(makeAlignmentRow());

    lineSpacingRow_ = new TextPreferencesNumericRow(
        TextPreferencesNumericRow::Kind::lineSpacing, localizedText("text_preferences_line_spacing"),
        preferencesHint("line_spacing_hint_title", "line_spacing_hint_description"), this);
    namePreferencesPart(*lineSpacingRow_, TextPreferences::lineSpacingRow);
    // The effect covers the row with its children, and the row owns it once it is set.
    lineSpacingDimming_ = new QGraphicsOpacityEffect(lineSpacingRow_);
    lineSpacingRow_->setGraphicsEffect(lineSpacingDimming_);
    lineSpacingFade_ = new QVariantAnimation(this);
    lineSpacingFade_->setDuration(350);
    lineSpacingFade_->setEasingCurve(QEasingCurve::OutCubic);
    connect(lineSpacingFade_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { lineSpacingDimming_->setOpacity(value.toDouble()); });
    column->addWidget(lineSpacingRow_);

    trackingRow_ = new TextPreferencesNumericRow(TextPreferencesNumericRow::Kind::tracking,
                                                 localizedText("text_preferences_tracking"), std::nullopt, this);
    namePreferencesPart(*trackingRow_, TextPreferences::trackingRow);
    column->addWidget(trackingRow_);
    baselineRow_ = new TextPreferencesNumericRow(TextPreferencesNumericRow::Kind::baseline,
                                                 localizedText("text_preferences_baseline"), std::nullopt, this);
    namePreferencesPart(*baselineRow_, TextPreferences::baselineRow);
    column->addWidget(baselineRow_);
    column->addWidget(makePositionRow());
    column->addStretch(1);

    // Both calls need finished widgets: the family menu from `makeFontRow`, and the line-spacing
    // row with its effect and fade. With the default props the row starts disabled and dimmed.
    setFamilies(families_);
    showMultiline(false);
}

QWidget* TextPreferencesComponent::makeHeader() {
    QWidget* header = nullptr;
    auto* layout = makePreferencesRow(this, std::nullopt, 0, header);
    auto* title = new QLabel(localizedText("text_preferences_section_title"), header);
    namePreferencesPart(*title, TextPreferences::sectionTitle);
    title->setFont(Font::title3());
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, qColor("white"));
    title->setPalette(palette);
    layout->addWidget(title, 1);
    auto* resetAll = new StyledButton(BorderedButtonStyle(false), localizedText("common_reset_all"), header);
    namePreferencesPart(*resetAll, TextPreferences::resetAllButton);
    resetAll->setFixedWidth(118);
    // The flag first; the inputs are rebuilt at the click, before anything is confirmed.
    resetAll->setAction([this] {
        // Calls a copy, since the reset may bring new props, and `setProps` would then replace the
        // function while it runs.
        const auto reset = props_.resetAllPreferences;
        if (reset) reset();
        // Rebuilds the inputs even if no position changed, so each one starts again from the
        // number in `props_`.
        raiseUpdateCount();
    });
    layout->addWidget(resetAll);
    return header;
}

QWidget* TextPreferencesComponent::makeFontRow() {
    QWidget* row = nullptr;
    auto* layout = makePreferencesRow(this, TextPreferences::fontRow, 0, row);
    layout->addWidget(makeTextPreferencesLabel(localizedText("text_preferences_font"),
                                               preferencesHint("font_weight_hint_title", "font_weight_hint_description"),
                                               row));
    layout->addSpacing(16 + 4);
    familyMenu_ = new FontPreviewMenu(row);
    namePreferencesPart(*familyMenu_, TextPreferences::familyMenu);
    familyMenu_->setFixedWidth(189);
    familyMenu_->setWrite([this](const std::string& family) {
        // A copy again: setting the family may lead straight back into `setProps`, which replaces
        // `props_.fontFamily`.
        const auto binding = props_.fontFamily;
        binding.set(family);
    });
    // The family change picks the family's first style; after a try-out the style the user had
    // comes back with the family.
    familyMenu_->setRestore([this](const std::string& family) {
        // Bindings and style are all copied before the first `set`. That call may bring new props,
        // and once the try-out is over `setProps` stores their style in `styleBeforeTryOut_`,
        // which would lose the one to put back.
        const auto familyBinding = props_.fontFamily;
        const auto weightBinding = props_.fontWeight;
        const std::string style = styleBeforeTryOut_;
        // Family first: its change picks a style of its own, which would overwrite a style set
        // before it.
        familyBinding.set(family);
        weightBinding.set(style);
    });
    layout->addWidget(familyMenu_);
    layout->addSpacing(16);
    styleMenu_ = new FontPreviewMenu(row);
    namePreferencesPart(*styleMenu_, TextPreferences::styleMenu);
    styleMenu_->setFixedWidth(130);
    // This menu has no restore function, so putting the remembered style back after a try-out also
    // comes through here.
    styleMenu_->setWrite([this](const std::string& style) {
        const auto binding = props_.fontWeight;
        binding.set(style);
    });
    layout->addWidget(styleMenu_);
    layout->addSpacing(12);
    auto* reset = makeEffectResetButton(row);
    namePreferencesPart(*reset, TextPreferences::fontResetButton);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Both bindings are taken before either is set, and the family goes first, so that
        // "Regular" replaces the style the family change picks.
        const auto family = props_.fontFamily;
        const auto weight = props_.fontWeight;
        family.set("Helvetica");
        weight.set("Regular");
    });
    layout->addWidget(reset);
    layout->addStretch(1);
    return row;
}

QWidget* TextPreferencesComponent::makeAlignmentRow() {
    QWidget* row = nullptr;
    auto* layout = makePreferencesRow(this, TextPreferences::alignmentRow, 0, row);
    layout->addWidget(makeTextPreferencesLabel(
        localizedText("text_preferences_alignment"),
        preferencesHint("text_alignment_hint_title", "text_alignment_hint_description", ImageResource::textAlignmentHintImage()),
        row));
    layout->addSpacing(16);
    for (std::size_t i = 0; i < alignmentCases.size(); ++i) {
        if (i > 0) layout->addSpacing(15);
        auto* button = new AlignmentButton(alignmentCases[i], row);
        alignmentButtons_[i] = button;
        const Alignment alignment = alignmentCases[i].alignment;
        connect(button, &QAbstractButton::clicked, this, [this, alignment] {
            const auto binding = props_.textAlignment;
            binding.set(alignment);
        });
        layout->addWidget(button);
        if (alignmentCases[i].alignment == Alignment::right) {
            // Between the plain and the justified alignments.
            layout->addSpacing(15);
            auto* separator = new QWidget(row);
            separator->setFixedSize(1, 22);
            // A plain widget does not paint its palette's window colour unless told to; without
            // this the line would not show.
            separator->setAutoFillBackground(true);
            QPalette palette = separator->palette();
            palette.setColor(QPalette::Window, qColor("grey50"));
            separator->setPalette(palette);
            layout->addWidget(separator);
        }
    }
    layout->addStretch(1);
    return row;
}

QWidget* TextPreferencesComponent::makePositionRow() {
    QWidget* row = nullptr;
    auto* layout = makePreferencesRow(this, TextPreferences::positionRow, 16, row);
    layout->addWidget(makeTextPreferencesLabel(localizedText("text_preferences_position"), std::nullopt, row));
    // A layout of their own, holding nothing but the inputs, so that an input's index is also its
    // place in it.
    positionInputs_ = new QHBoxLayout;
    positionInputs_->setSpacing(12);
    layout->addLayout(positionInputs_);
    auto* reset = makeEffectResetButton(row);
    namePreferencesPart(*reset, TextPreferences::positionResetButton);
    connect(reset, &QPushButton::clicked, this, [this] {
        // Comes before the update because rebuilding empties `sentPositions_`. Had an input sent 0
        // and then 7, the reset's 0 would otherwise pass for the answer to its own 0, and the
        // input would go on showing 7.
        raiseUpdateCount();
        const auto update = props_.updatePosition;
        if (update) update(Axis::all, 0);
    });
    layout->addWidget(reset);
    layout->addStretch(1);
    return row;
}

// Needs the family menu to exist. The menu compares the names with those it has, so setting the
// same list again changes nothing.
void TextPreferencesComponent::setFamilies(const QStringList& families) {
    families_ = families;
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(families_.size()));
    for (const QString& family : families_) names.push_back(family.toStdString());
    familyMenu_->setItems(names);
}

// Qt's default locale, read anew for each set of props, so a changed default reaches the rows with
// the next `setProps`.
std::string TextPreferencesComponent::localeName() const { return QLocale().name().toStdString(); }

void TextPreferencesComponent::setProps(const Props& props) {
    // The first props only fill the panel; there is no earlier state to fade from.
    const bool first = !hasProps_;
    hasProps_ = true;
    props_ = props;
    const std::string locale = localeName();
    // Takes a pointer to the member, not the binding itself: `write` outlives this call and must
    // find the binding in whatever `props_` holds by then.
    const auto rowProps = [&](const unaflow::Binding<double> Props::*binding) {
        TextPreferencesNumericRow::Props row;
        row.value = (props_.*binding).get();
        row.locale = locale;
        row.write = [this, binding](double value) {
            const auto bound = props_.*binding;
            bound.set(value);
        };
        return row;
    };
    sizeRow_->setProps(rowProps(&Props::fontSize));
    lineSpacingRow_->setProps(rowProps(&Props::lineSpacing));
    trackingRow_->setProps(rowProps(&Props::tracking));
    baselineRow_->setProps(rowProps(&Props::baseline));

    familyMenu_->setSelection(props_.fontFamily.get());
    // During a try-out the form's style belongs to the family being tried. If the user had "Bold"
    // and the tried family brings "Light", "Bold" stays remembered.
    if (!familyMenu_->preview().isTrying()) styleBeforeTryOut_ = props_.fontWeight.get();
    styleMenu_->setItems(props_.availableFontWeights);
    styleMenu_->setSelection(props_.fontWeight.get());
    showAlignment(!first && isVisible());
    showMultiline(!first && isVisible());
    // True for the first props; after that `raiseUpdateCount` rebuilds at once and keeps the two
    // counts equal.
    if (builtUpdateCount_ != pixelsFieldUpdateCount_) rebuildPositionInputs();
    followFormPosition();
}

void TextPreferencesComponent::showAlignment(bool animated) {
    const Alignment current = props_.textAlignment.get();
    for (std::size_t i = 0; i < alignmentCases.size(); ++i) {
        // The cast holds because `makeAlignmentRow` stores nothing but `AlignmentButton`s; the
        // header cannot name the type, which is local to this source.
        static_cast<AlignmentButton*>(alignmentButtons_[i])->setChosen(alignmentCases[i].alignment == current, animated);
    }
}

void TextPreferencesComponent::showMultiline(bool animated) {
    const bool enabled = props_.isMultilineEnabled;
    const double target = enabled ? 1.0 : dimmedLineSpacingOpacity;
    // Takes effect at once; only the opacity fades.
    lineSpacingRow_->setEnabled(enabled);
    // Stopped in either case, or a running fade would overwrite the opacity set below. Props
    // arriving mid-fade start a new 350 ms from the opacity reached so far.
    lineSpacingFade_->stop();
    if (animated && lineSpacingDimming_->opacity() != target) {
        lineSpacingFade_->setStartValue(lineSpacingDimming_->opacity());
        lineSpacingFade_->setEndValue(target);
        lineSpacingFade_->start();
    } else {
        lineSpacingDimming_->setOpacity(target);
    }
}

void TextPreferencesComponent::raiseUpdateCount() {
    ++pixelsFieldUpdateCount_;
    rebuildPositionInputs();
}

void TextPreferencesComponent::rebuildPositionInputs() {
    // Recorded here so that the next `setProps` does not build the same inputs again.
    builtUpdateCount_ = pixelsFieldUpdateCount_;
    for (std::size_t i = 0; i < positionFields_.size(); ++i) placePositionInput(i);
}

void TextPreferencesComponent::placePositionInput(std::size_t index) {
    // A reference to the array's slot, so the assignments below change `positionFields_` itself.
    SteppableNumericInput*& input = positionFields_[index];
    if (input) {
        positionInputs_->removeWidget(input);
        // Not deleted on the spot: the old input's own callback may still be running, having led
        // here through `updatePosition` and `setProps`.
        input->deleteLater();
        input = nullptr;
    }
    // These numbers came from the input just removed; the new one has sent none.
    sentPositions_[index].clear();
    const Axis axis = positionAxes[index].first;
    input = new SteppableNumericInput(positionCoordinate(props_.position, axis), axis, [this, index, axis](double value) {
        // Recorded before the update goes out, because the answer may arrive within that call and
        // `followFormPosition` must find the number then.
        sentPositions_[index].push_back(value);
        const auto update = props_.updatePosition;
        if (update) update(axis, value);
    });
    namePreferencesPart(*input, positionAxes[index].second);
    // Inserting at the index keeps the order: with y removed the layout holds x and z, and the new
    // y goes in at 1, between them. The layout also gives the input its parent.
    positionInputs_->insertWidget(static_cast<int>(index), input);
}

void TextPreferencesComponent::followFormPosition() {
    for (std::size_t i = 0; i < positionFields_.size(); ++i) {
        if (!positionFields_[i]) continue;
        const double held = positionCoordinate(props_.position, positionAxes[i].first);
        // The store answers an input's own numbers in the order it sent them: the answer and every
        // older number are settled, and the input already shows a newer one.
        auto& sent = sentPositions_[i];
        // With 1, 2 and 3 sent, an answer of 2 drops 1 and 2, keeps 3 and leaves the input alone.
        // The match is exact and takes the oldest equal number, so a value the store has altered
        // counts as a change from elsewhere.
        if (const auto answered = std::find(sent.begin(), sent.end(), held); answered != sent.end()) {
            sent.erase(sent.begin(), answered + 1);
            continue;
        }
        // Props that leave this coordinate as the input shows it do not replace the input.
        if (positionFields_[i]->value() != held) placePositionInput(i);
    }
}

}  // namespace tessaloom
