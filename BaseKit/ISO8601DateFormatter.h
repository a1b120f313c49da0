#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace basekit {

// The internet date-time form of ISO 8601 the backend speaks: "2024-01-02T03:04:05Z" or with an
// offset, "2024-01-02T05:04:05+02:00". Reading is strict: a date, "T", a time to the second and a zone
// designator are all required, and anything else (fractional seconds, a missing zone, a lower-case
// "t" or "z", day 31 of a 30-day month, hour 24, second 60) is refused.
class ISO8601DateFormatter {
public:
    // Whole seconds since the Unix epoch; years 0000 to 9999 fit without overflow.
    using Date = std::chrono::sys_seconds;

    static std::optional<Date> date(std::string_view text);

    // Always in UTC with the designator "Z". Years outside 0000-9999 cannot be written in this form:
    // nothing is returned for them.
    static std::optional<std::string> string(Date date);
};

}  // namespace basekit
