#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace basekit {

// Calendar arithmetic on dates, on the user's current calendar: the time zone (TZ, else the system's)
// and the locale are read anew at every call, so a change of either applies to the next call.
// Operations that the calendar cannot answer (an amount beyond its range) give their fallback as
// each one says.
using Date = std::chrono::sys_time<std::chrono::milliseconds>;

struct ComponentToAdd {
    enum class Unit { seconds, minutes, hours, days, weeks, months, years };
    Unit unit;
    std::int64_t amount;

    static ComponentToAdd seconds(std::int64_t amount) { return {Unit::seconds, amount}; }
    static ComponentToAdd minutes(std::int64_t amount) { return {Unit::minutes, amount}; }
    static ComponentToAdd hours(std::int64_t amount) { return {Unit::hours, amount}; }
    static ComponentToAdd days(std::int64_t amount) { return {Unit::days, amount}; }
    // Applied as 7 × amount days.
    static ComponentToAdd weeks(std::int64_t amount) { return {Unit::weeks, amount}; }
    static ComponentToAdd months(std::int64_t amount) { return {Unit::months, amount}; }
    static ComponentToAdd years(std::int64_t amount) { return {Unit::years, amount}; }
};

// Date components to match; an absent one matches anything, and below the smallest given one every
// unit is 0 (matching hour 9 means 09:00:00). `weekday` counts from 1 for Sunday.
struct DateComponents {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> weekday;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
};

struct DateInterval {
    Date start;
    Date end;
};

// The date one day before / after; the date itself when the calendar gives no result.
Date yesterday(Date date);
Date tomorrow(Date date);
Date dateByAdding(Date date, std::int64_t days);
// The first moment of the date's day (01:00 on a day whose midnight is skipped).
Date startOfDay(Date date);
// startOfDay plus 23 hours, 59 minutes and 59 seconds.
std::optional<Date> endOfDay(Date date);
// 12:00:00 of the date's day (the next existing time when that one is skipped, the first when repeated).
Date noon(Date date);
int day(Date date);
int month(Date date);  // 1 to 12
// The first moment of the month, and its last second.
Date startOfMonth(Date date);
Date endOfMonth(Date date);
bool isLastDayOfMonth(Date date);
// The date with the hour and then the minute of `from` set in it (seconds stay as they were).
Date setTime(Date date, Date from);
// Whole days between the two dates as the calendar counts them, never negative.
std::int64_t daysDiff(Date date, Date from);
Date add(Date date, ComponentToAdd component);
// Each item added to the running date in order; an item the calendar cannot add is skipped.
Date add(Date date, const std::vector<ComponentToAdd>& components);
Date add(Date date, std::initializer_list<ComponentToAdd> components);

// The interval's start, then every date strictly after it that matches `matching`, in order, up to
// (not including) the interval's end.
std::vector<Date> generateDates(DateInterval inside, const DateComponents& matching);

enum class SecondsConvertibleComponent { minutes, hours, days };

// `value` in the unit, converted to seconds; and seconds converted to the unit.
double seconds(double value, SecondsConvertibleComponent in);
double secondsAs(double seconds, SecondsConvertibleComponent unit);

}  // namespace basekit
