#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Modules/TextEffects/EffectValuePaths.h"

namespace tessaloom {

// What the text preferences panel's numeric rows store and show, apart from any widget. `locale`
// names the user's locale ("de_DE"); the rows never read the process locale.

// One numeric row: the range its slider and field keep to and the value its reset writes.
struct TextPreferencesRow {
    ValueRange range;
    double defaultValue = 0;
};
inline constexpr TextPreferencesRow fontSizeRow{{6, 288}, 50};
inline constexpr TextPreferencesRow lineSpacingRow{{0, 100}, 0};
inline constexpr TextPreferencesRow trackingRow{{-100, 100}, 0};
inline constexpr TextPreferencesRow baselineRow{{-100, 100}, 0};

// The rule of the size and line-spacing sliders and of the size, line-spacing and baseline fields:
// the nearest whole number (halves away from zero), then raised to the low end and lowered to the
// high end. A value that is not finite gives nothing.
std::optional<double> wholeValueInRow(const TextPreferencesRow& row, double value);

// The number field's text: the stored value as it is, in the locale's decimal form.
std::string textPreferencesFieldText(double stored, std::string_view locale);

// What committing the typed text stores (wholeValueInRow of the number read), or nothing when the
// text is not one finite number: the stored value stays.
std::optional<double> textPreferencesValueFromField(const TextPreferencesRow& row, std::string_view typed,
                                                    std::string_view locale);

// The tracking field shows tracking / 100 in the locale's percent form (25 reads "25%").
std::string trackingFieldText(double tracking, std::string_view locale);

// What the tracking field stores: the typed percentage as its number of percent, clamped to -100 to
// 100 and not rounded ("12.5%" stores 12.5); nothing when the text is not one finite number.
std::optional<double> trackingValueFromField(std::string_view typed, std::string_view locale);

}  // namespace tessaloom
