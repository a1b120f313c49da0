#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaloom {

// What the effect editors' value rows show and store, apart from any widget, so that the rounding
// and clamping can be checked alone. `locale` names the user's locale for the number field ("de_DE");
// the rows never read the process locale.

struct ValueRange {
    double lower = 0;
    double upper = 0;
};

// Nearest whole number, halves away from zero (7.5 -> 8, -7.5 -> -8).
double roundedHalfAwayFromZero(double value);

// lower when value is at or below it, else upper when above it, else value.
double clampedToRange(double value, ValueRange range);

// One slider row of an effect editor: a slider over `range`, a number field and a reset.
struct EffectSliderRow {
    ValueRange range;
    double defaultValue = 0;
    // The value is a number of percent (a stored 75 is 75 %), shown in the locale's percent form.
    bool isPercentage = false;
};

// Where the slider stands: the stored value clamped to the range (a restored 120 in 0...100 puts it
// at its right end without writing anything back).
double effectSliderPosition(const EffectSliderRow& row, double stored);

// What a slider movement to x stores: x rounded, then clamped to the range.
double effectSliderValueFromSlider(const EffectSliderRow& row, double x);

// The number field's text for the stored value: the stored value itself in the locale's decimal form,
// or stored / 100 in its percent form.
std::string effectSliderFieldText(const EffectSliderRow& row, double stored, std::string_view locale);

// What committing the typed text stores, or nothing when the text is not one finite number (the
// stored value stays and the field shows it again). A plain number is rounded and raised to the lower
// bound; a percentage is multiplied by 100, raised to the lower bound and not rounded. Neither has an
// upper limit: a typed value may lie above the range.
std::optional<double> effectSliderValueFromField(const EffectSliderRow& row, std::string_view typed,
                                                 std::string_view locale);

// The gradient editor's value rows (midpoint 0...1 default 0.5, angle 0...360 default 0): they show
// the stored value unchanged, and both the slider and the field store the value clamped to the range,
// not rounded.
struct GradientValueRow {
    ValueRange range;
    double defaultValue = 0;
};
inline constexpr GradientValueRow gradientMidpointRow{{0, 1}, 0.5};
inline constexpr GradientValueRow gradientAngleRow{{0, 360}, 0};

double gradientValueFromSlider(const GradientValueRow& row, double x);
std::string gradientFieldText(double stored, std::string_view locale);
std::optional<double> gradientValueFromField(const GradientValueRow& row, std::string_view typed,
                                             std::string_view locale);

// The four effect editors and the slider rows of each, in the order drawn.
enum class EffectEditor { face, outline, glow, dropShadow };

struct EffectEditorRow {
    std::string labelKey;  // localisation key of the row's label
    std::string field;     // the effect record's field the row edits
    EffectSliderRow slider;
    std::string suffix;    // the unit the row passes with its value ("°" for the shadow's angle)
};

const std::vector<EffectEditorRow>& effectEditorRows(EffectEditor editor);

}  // namespace tessaloom
