#pragma once

#include <string>

#include "BaseKit/DateUtilities.h"
#include "BaseKit/ISO8601DateFormatter.h"

namespace basekit {

// The shared date-formatter presets. Each formats in the current locale and time zone, read at each
// call; patterns are Unicode date-format patterns (UTS #35). iso8601() is the internet date-time form
// in UTC.
class DateFormatter {
public:
    enum class Style { none, shortStyle, medium, longStyle, full };

    std::string string(Date date) const;

    static const ISO8601DateFormatter& iso8601();
    static const DateFormatter& medium();          // date medium, no time
    static const DateFormatter& full();            // date full, no time
    static const DateFormatter& mediumWithTime();  // date medium, time short
    static const DateFormatter& monthFull();       // "MMMM"
    static const DateFormatter& monthShort();      // "MMM"
    static const DateFormatter& weekday();         // "EEEE"
    static const DateFormatter& weekdayShort();    // "EEE"
    static const DateFormatter& year();            // "yyyy"

private:
    DateFormatter(Style dateStyle, Style timeStyle) : dateStyle_(dateStyle), timeStyle_(timeStyle) {}
    explicit DateFormatter(std::string pattern) : pattern_(std::move(pattern)) {}

    Style dateStyle_ = Style::none;
    Style timeStyle_ = Style::none;
    std::string pattern_;
};

}  // namespace basekit
