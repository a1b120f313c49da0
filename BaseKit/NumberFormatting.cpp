#include "BaseKit/NumberFormatting.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>

#include "BaseKit/ICUText.h"
#include "BaseKit/UnicodeText.h"

namespace basekit {

namespace {

// The separators are set by hand on the root locale's symbols, so no locale can change them.
template <class Number>
std::string formatted(Number value, int maximumFractionDigits, bool roundDown) {
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return "";
    symbols->setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ",");
    symbols->setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, ".");
    icu::DecimalFormat format(u"#,##0.###", symbols.release(), status);
    if (U_FAILURE(status)) return "";
    format.setMinimumFractionDigits(0);
    format.setMaximumFractionDigits(maximumFractionDigits);
    format.setRoundingMode(roundDown ? icu::DecimalFormat::kRoundDown : icu::DecimalFormat::kRoundHalfEven);
    icu::UnicodeString text;
    format.format(value, text);
    return utf8String(text);
}

// The user's form for a locale; nothing when ICU cannot make one.
std::unique_ptr<icu::NumberFormat> userNumberFormat(LocalizedNumberStyle style, std::string_view locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where(std::string(locale).c_str());
    std::unique_ptr<icu::NumberFormat> format(style == LocalizedNumberStyle::percent
                                                  ? icu::NumberFormat::createPercentInstance(where, status)
                                                  : icu::NumberFormat::createInstance(where, status));
    if (U_FAILURE(status) || !format) return nullptr;
    format->setMinimumFractionDigits(0);
    format->setMaximumFractionDigits(3);
    return format;
}

// One whole number in `text` in that form, or nothing.
std::optional<double> parsedWhole(const icu::NumberFormat& format, const icu::UnicodeString& text) {
    icu::Formattable result;
    icu::ParsePosition position(0);
    format.parse(text, result, position);
    if (position.getIndex() != text.length() || position.getErrorIndex() >= 0) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const double value = result.getDouble(status);
    if (U_FAILURE(status) || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isPercentSign(std::int32_t codePoint) {
    return codePoint == 0x25 || codePoint == 0x66A || codePoint == 0xFE6A || codePoint == 0xFF05;
}

// `text` without the white space next to a percent sign: a user types "12,5 %" with a plain space
// where the form has a no-break space, or types none where the form has one. Spaces between digits
// stay, so "1 2" is still not a number.
icu::UnicodeString withoutSpaceAroundPercentSign(std::string_view text) {
    std::vector<std::int32_t> codePoints;
    for (std::size_t index = 0; index < text.size();) codePoints.push_back(nextCodePoint(text, index));
    std::string kept;
    for (std::size_t at = 0; at < codePoints.size(); ++at) {
        if (isWhiteSpace(codePoints[at])) {
            std::size_t next = at;
            while (next < codePoints.size() && isWhiteSpace(codePoints[next])) ++next;
            const bool beforeSign = next < codePoints.size() && isPercentSign(codePoints[next]);
            const bool afterSign = at > 0 && isPercentSign(codePoints[at - 1]);
            if (beforeSign || afterSign) {
                at = next - 1;
                continue;
            }
        }
        appendUTF8(kept, static_cast<std::uint32_t>(codePoints[at]));
    }
    return unicodeString(kept);
}

}  // namespace

std::string localizedNumberText(double value, LocalizedNumberStyle style, std::string_view locale) {
    const auto format = userNumberFormat(style, locale);
    if (!format) return "";
    icu::UnicodeString text;
    format->format(value, text);
    return utf8String(text);
}

std::optional<double> localizedNumber(std::string_view text, LocalizedNumberStyle style, std::string_view locale) {
    const std::string_view trimmed = trimmingWhiteSpaceAndLineBreaks(text);
    if (trimmed.empty() || !isValidUTF8(trimmed)) return std::nullopt;
    const icu::UnicodeString unicode = unicodeString(trimmed);
    const auto format = userNumberFormat(style, locale);
    if (!format) return std::nullopt;
    if (const auto value = parsedWhole(*format, unicode)) return value;
    if (style != LocalizedNumberStyle::percent) return std::nullopt;
    // Lenient parsing takes any space, or none, where the form has its own; it is kept to the
    // percent sign's surroundings, so digits split by a space still fail.
    format->setLenient(true);
    if (const auto value = parsedWhole(*format, withoutSpaceAroundPercentSign(trimmed))) return value;
    const auto plain = userNumberFormat(LocalizedNumberStyle::decimal, locale);
    if (!plain) return std::nullopt;
    const auto percent = parsedWhole(*plain, unicode);
    if (!percent) return std::nullopt;
    return *percent / 100;
}

std::string formattedWithSeparator(double value) { return formatted(value, 0, false); }
std::string formattedWithSeparator(std::int64_t value) { return formatted(value, 0, false); }
std::string roundingDownWithSeparator(double value) { return formatted(value, 2, true); }
std::string roundingDownWithSeparator(std::int64_t value) { return formatted(value, 2, true); }

}  // namespace basekit
