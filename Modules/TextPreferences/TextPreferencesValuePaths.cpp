#include "Modules/TextPreferences/TextPreferencesValuePaths.h"

#include <cmath>

#include "BaseKit/NumberFormatting.h"

namespace tessaloom {

std::optional<double> wholeValueInRow(const TextPreferencesRow& row, double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return clampedToRange(roundedHalfAwayFromZero(value), row.range);
}

std::string textPreferencesFieldText(double stored, std::string_view locale) {
    return basekit::localizedNumberText(stored, basekit::LocalizedNumberStyle::decimal, locale);
}

std::optional<double> textPreferencesValueFromField(const TextPreferencesRow& row, std::string_view typed,
                                                    std::string_view locale) {
    const auto number = basekit::localizedNumber(typed, basekit::LocalizedNumberStyle::decimal, locale);
    if (!number) return std::nullopt;
    return wholeValueInRow(row, *number);
}

std::string trackingFieldText(double tracking, std::string_view locale) {
    return basekit::localizedNumberText(tracking / 100, basekit::LocalizedNumberStyle::percent, locale);
}

std::optional<double> trackingValueFromField(std::string_view typed, std::string_view locale) {
    const auto fraction = basekit::localizedNumber(typed, basekit::LocalizedNumberStyle::percent, locale);
    if (!fraction) return std::nullopt;
    // The fraction comes from a decimal text of at most a few digits; times 100 it should read back
    // as the typed percent (0.123 * 100 is 12.299999…), so the product is rounded to 1e-9.
    const double percent = std::round(*fraction * 100 * 1e9) / 1e9;
    return clampedToRange(percent, trackingRow.range);
}

}  // namespace tessaloom
