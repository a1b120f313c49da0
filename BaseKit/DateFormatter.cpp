/*
 * Turns a date into text through ICU. string() builds an ICU formatter from the object's pattern
 * or, when that is empty, from its two styles, then gives it the host's zone and formats. The
 * preset functions hand out shared objects that hold just those settings, so no ICU state is kept
 * between calls.
 */
#include "BaseKit/DateFormatter.h"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "BaseKit/ICUText.h"

namespace basekit {

namespace {

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
    case DateFormatter::Style::none: return icu::DateFormat::kNone;
    case DateFormatter::Style::shortStyle: return icu::DateFormat::kShort;
    case DateFormatter::Style::medium: return icu::DateFormat::kMedium;
    case DateFormatter::Style::longStyle: return icu::DateFormat::kLong;
    case DateFormatter::Style::full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

}  // namespace

// A formatter is made at each call: it then sees the current zone and locale, and ICU formatters
// are not safe to share between threads.
std::string DateFormatter::string(Date date) const {
    std::unique_ptr<icu::DateFormat> format;
    // An empty pattern marks an object made by the style constructor; a non-empty one takes
    // precedence over both styles.
    if (pattern_.empty()) {
        format.reset(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle_), icuStyle(timeStyle_), icu::Locale::getDefault()));
    } else {
        UErrorCode status = U_ZERO_ERROR;
        auto simple = std::make_unique<icu::SimpleDateFormat>(unicodeString(pattern_), icu::Locale::getDefault(), status);
        // A pattern that ICU rejects leaves format null, which ends in an empty text below instead
        // of a failure.
        if (U_SUCCESS(status)) format = std::move(simple);
    }
    if (!format) return "";
    // The formatter takes ownership of the detected zone, so it must not be deleted here.
    format->adoptTimeZone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString text;
    // UDate is a double counting milliseconds since the Unix epoch, the same unit as Date, so no
    // scaling is needed.
    format->format(static_cast<UDate>(date.time_since_epoch().count()), text);
    return utf8String(text);
}

const ISO8601DateFormatter& DateFormatter::iso8601() {
    // Made on the first call and kept until the program ends, so callers may hold the reference.
    static const ISO8601DateFormatter formatter;
    return formatter;
}

const DateFormatter& DateFormatter::medium() {
    static const DateFormatter formatter(Style::medium, Style::none);
    return formatter;
}

const DateFormatter& DateFormatter::full() {
    static const DateFormatter formatter(Style::full, Style::none);
    return formatter;
}

const DateFormatter& DateFormatter::mediumWithTime() {
    static const DateFormatter formatter(Style::medium, Style::shortStyle);
    return formatter;
}

const DateFormatter& DateFormatter::monthFull() {
    static const DateFormatter formatter("MMMM");
    return formatter;
}

const DateFormatter& DateFormatter::monthShort() {
    static const DateFormatter formatter("MMM");
    return formatter;
}

const DateFormatter& DateFormatter::weekday() {
    static const DateFormatter formatter("EEEE");
    return formatter;
}

const DateFormatter& DateFormatter::weekdayShort() {
    static const DateFormatter formatter("EEE");
    return formatter;
}

const DateFormatter& DateFormatter::year() {
    // Lower-case "yyyy" is the calendar year. "YYYY" would be the year that owns the week:
    // 2024-12-30 would give 2025.
    static const DateFormatter formatter("yyyy");
    return formatter;
}

}  // namespace basekit
