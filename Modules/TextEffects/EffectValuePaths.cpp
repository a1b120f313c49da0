/*
 * Converts between stored effect values, slider positions and the text of number fields, and holds
 * the table of slider rows for each editor. Slider input is held to both ends of the range; typed
 * input for effect rows is held only to the lower end, while gradient rows clamp it at both.
 * Nothing here keeps state beyond the constant tables.
 */
#include "Modules/TextEffects/EffectValuePaths.h"

#include <cmath>

#include "BaseKit/NumberFormatting.h"

namespace tessaloom {

double roundedHalfAwayFromZero(double value) { return std::round(value); }

// Equality counts as below, so a -0.0 from rounding, say of -0.3, comes back as the plain 0 of the
// lower bound.
double clampedToRange(double value, ValueRange range) {
    if (value <= range.lower) return range.lower;
    if (value > range.upper) return range.upper;
    return value;
}

double effectSliderPosition(const EffectSliderRow& row, double stored) { return clampedToRange(stored, row.range); }

double effectSliderValueFromSlider(const EffectSliderRow& row, double x) {
    // Rounding goes first so that the clamp has the last word: in 0...10, 7.5 gives 8 and 10.6
    // gives 11, then 10.
    return clampedToRange(roundedHalfAwayFromZero(x), row.range);
}

std::string effectSliderFieldText(const EffectSliderRow& row, double stored, std::string_view locale) {
    // The percent style takes a fraction, so a stored 75 is passed as 0.75.
    if (row.isPercentage) return basekit::localizedNumberText(stored / 100, basekit::LocalizedNumberStyle::percent, locale);
    return basekit::localizedNumberText(stored, basekit::LocalizedNumberStyle::decimal, locale);
}

std::optional<double> effectSliderValueFromField(const EffectSliderRow& row, std::string_view typed,
                                                 std::string_view locale) {
    const auto style = row.isPercentage ? basekit::LocalizedNumberStyle::percent : basekit::LocalizedNumberStyle::decimal;
    const std::optional<double> parsed = basekit::localizedNumber(typed, style, locale);
    if (!parsed) return std::nullopt;
    const double value = row.isPercentage ? *parsed * 100 : roundedHalfAwayFromZero(*parsed);
    // Checked after the multiplication, because a huge but finite percentage can overflow to
    // infinity there.
    if (!std::isfinite(value)) return std::nullopt;
    // In 0...100 a typed -5 becomes 0 but 150 stays 150; effectSliderPosition then puts the slider
    // at 100.
    return value < row.range.lower ? row.range.lower : value;
}

double gradientValueFromSlider(const GradientValueRow& row, double x) { return clampedToRange(x, row.range); }

std::string gradientFieldText(double stored, std::string_view locale) {
    return basekit::localizedNumberText(stored, basekit::LocalizedNumberStyle::decimal, locale);
}

std::optional<double> gradientValueFromField(const GradientValueRow& row, std::string_view typed,
                                             std::string_view locale) {
    const std::optional<double> parsed = basekit::localizedNumber(typed, basekit::LocalizedNumberStyle::decimal, locale);
    if (!parsed) return std::nullopt;
    return clampedToRange(*parsed, row.range);
}

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. Their order must match the binding lists, such as dropShadowEffectRows,
// which pair with the rows by position.
const std::vector<EffectEditorRow>& effectEditorRows(EffectEditor editor) {
    // Face has its own opacity row because its default is 100, where the other editors' is 0.
    static const EffectEditorRow faceOpacity{"text_effects_opacity", "opacity", {{0, 100}, 100, true}, ""};
    static const EffectEditorRow opacity{"text_effects_opacity", "opacity", {{0, 100}, 0, true}, ""};
    static const EffectEditorRow blur{"text_effects_blur", "blur", {{0, 10}, 0, false}, ""};
    static const std::vector<EffectEditorRow> face{faceOpacity, blur};
    static const std::vector<EffectEditorRow> outline{opacity, blur,
                                                      {"text_effects_width", "width", {{0, 20}, 0, false}, ""}};
    static const std::vector<EffectEditorRow> glow{opacity, blur,
                                                   {"text_effects_radius", "radius", {{0, 100}, 0, false}, ""}};
    static const std::vector<EffectEditorRow> dropShadow{
        opacity, blur, {"text_effects_distance", "distance", {{0, 100}, 0, false}, ""},
        {"text_effects_angle", "angle", {{0, 360}, 0, false}, "\xC2\xB0"}};
    switch (editor) {
        case EffectEditor::face: return face;
        case EffectEditor::outline: return outline;
        case EffectEditor::glow: return glow;
        case EffectEditor::dropShadow: return dropShadow;
    }
    // Reached only by a value outside the four enumerators.
    return face;
}

}  // namespace tessaloom
