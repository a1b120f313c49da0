/*
 * Converts between a fixed-width date-time text and whole seconds since the Unix epoch. Reading
 * takes digits at fixed positions, checks separators, ranges and the calendar, and then removes
 * the zone offset; text that fails a check gives an empty optional. Writing splits the instant
 * into a UTC day and a time of day.
 */
#include "BaseKit/ISO8601DateFormatter.h"

#include <array>
#include <charconv>

namespace basekit {
namespace {

// Reads exactly `count` decimal digits at `position`.
std::optional<int> digits(std::string_view text, std::size_t position, std::size_t count) {
    if (position + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        const char c = text[i];
        // Signs and spaces are refused as well, so "+1" is not a two-digit number.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Pads on the left to at least `width` and never cuts: 7 with width 2 gives "07".
void appendPadded(std::string& out, long long value, int width) {
    std::array<char, 24> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const auto length = static_cast<int>(end - buffer.data());
    for (int i = length; i < width; ++i) out += '0';
    out.append(buffer.data(), end);
    (void)error;
}

}  // namespace

std::optional<ISO8601DateFormatter::Date> ISO8601DateFormatter::date(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss then Z or ±HH:mm
    if (text.size() < 20) return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                          std::chrono::day{static_cast<unsigned>(*day)}};
    // Catches what the digits alone allow, such as month 13 or 2023-02-29; 2024-02-29 passes.
    if (!ymd.ok()) return std::nullopt;

    std::chrono::seconds offset{0};
    const std::string_view zone = text.substr(19);
    if (zone == "Z") {
        // UTC
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        const auto offsetHours = digits(zone, 1, 2);
        const auto offsetMinutes = digits(zone, 4, 2);
        if (!offsetHours || !offsetMinutes || *offsetHours > 23 || *offsetMinutes > 59) return std::nullopt;
        offset = std::chrono::hours{*offsetHours} + std::chrono::minutes{*offsetMinutes};
        // The sign covers hours and minutes together: -05:30 is -19800 seconds.
        if (zone[0] == '-') offset = -offset;
    } else {
        return std::nullopt;
    }
    const auto local = std::chrono::sys_days{ymd} + std::chrono::hours{*hour} + std::chrono::minutes{*minute} +
                       std::chrono::seconds{*second};
    // Local time runs ahead of UTC by the offset, hence the subtraction: 01:00:00+02:00 is
    // 23:00:00Z on the day before.
    return Date{local - offset};
}

std::optional<std::string> ISO8601DateFormatter::string(Date date) {
    using namespace std::chrono;
    static const sys_seconds first{sys_days{year{0} / January / 1}};
    static const sys_seconds end{sys_days{year{10000} / January / 1}};
    // The end is exclusive, so 9999-12-31T23:59:59Z is the last instant written.
    if (date < first || date >= end) return std::nullopt;
    // Rounds down rather than towards zero, which matters before 1970: second -1 falls on day -1
    // with 86399 seconds left, giving 23:59:59 instead of a negative time.
    const auto days = floor<std::chrono::days>(date);
    const year_month_day ymd{days};
    const hh_mm_ss time{date - days};
    std::string text;
    text.reserve(20);
    appendPadded(text, static_cast<int>(ymd.year()), 4);
    text += '-';
    appendPadded(text, static_cast<unsigned>(ymd.month()), 2);
    text += '-';
    appendPadded(text, static_cast<unsigned>(ymd.day()), 2);
    text += 'T';
    appendPadded(text, time.hours().count(), 2);
    text += ':';
    appendPadded(text, time.minutes().count(), 2);
    text += ':';
    appendPadded(text, time.seconds().count(), 2);
    text += 'Z';
    return text;
}

}  // namespace basekit
