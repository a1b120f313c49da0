#include "BaseKit/NumberFormatting.h"

#include <memory>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include "BaseKit/ICUText.h"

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

}  // namespace

std::string formattedWithSeparator(double value) { return formatted(value, 0, false); }
std::string formattedWithSeparator(std::int64_t value) { return formatted(value, 0, false); }
std::string roundingDownWithSeparator(double value) { return formatted(value, 2, true); }
std::string roundingDownWithSeparator(std::int64_t value) { return formatted(value, 2, true); }

}  // namespace basekit
