/*
 * Does calendar arithmetic by loading a date into a fresh ICU calendar, changing or reading its
 * fields and converting the result back to milliseconds. The helpers report failure as an empty
 * optional or false, and most public functions then fall back to a date they were given. Adding
 * goes through adding() and addField(), while fixed times of day go through setDayTime().
 * generateDates() combines these steps, walking day by day and trying the matching times in each.
 * No calendar is kept between calls.
 */
#include "BaseKit/DateUtilities.h"

#include <cmath>
#include <limits>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace basekit {

namespace {

using Calendar = std::unique_ptr<icu::Calendar>;

// The user's calendar as it is now: the host's time zone is detected anew (ICU would otherwise keep
// the zone it saw first). Skipped wall times move to the next valid time, repeated ones take the
// first occurrence.
Calendar currentCalendar(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    Calendar calendar(icu::Calendar::createInstance(icu::TimeZone::detectHostTimeZone(), icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !calendar) {
        // ICU calls do nothing when handed a failed status, so it is reset before the second
        // attempt. That attempt uses GMT and the root locale; the zone is cloned because
        // createInstance takes ownership of it, and getGMT() returns a shared one.
        status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(), status));
    }
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setTime(static_cast<UDate>(date.time_since_epoch().count()), status);
    return calendar;
}

// Reading the time makes ICU resolve fields that were set but not yet computed, so this is where a
// bad combination of fields shows up as an empty result.
std::optional<Date> timeOf(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status) || !std::isfinite(milliseconds)) return std::nullopt;
    return Date(std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds)));
}

int field(const icu::Calendar& calendar, UCalendarDateFields which) {
    UErrorCode status = U_ZERO_ERROR;
    return calendar.get(which, status);
}

// Adds in place; false when the amount is beyond the calendar's range.
bool addField(icu::Calendar& calendar, UCalendarDateFields which, std::int64_t amount) {
    // ICU takes a 32-bit amount. Without this check 4294967297 would wrap to 1 and give a
    // plausible but wrong date.
    if (amount < std::numeric_limits<std::int32_t>::min() || amount > std::numeric_limits<std::int32_t>::max()) return false;
    UErrorCode status = U_ZERO_ERROR;
    calendar.add(which, static_cast<std::int32_t>(amount), status);
    return U_SUCCESS(status);
}

// Months and years pin the day to the target month's length: January 31 plus one month is the last
// day of February.
std::optional<Date> adding(Date date, UCalendarDateFields which, std::int64_t amount) {
    auto calendar = currentCalendar(date);
    if (!addField(*calendar, which, amount)) return std::nullopt;
    return timeOf(*calendar);
}

// The given wall-clock time of the calendar's current day.
void setDayTime(icu::Calendar& calendar, int hour, int minute, int second) {
    // The day is read before clear(), which wipes every field, including the milliseconds, so
    // results fall on a whole second. The extended year runs on through year 0 without an era, so
    // clearing the era loses nothing.
    const int year = field(calendar, UCAL_EXTENDED_YEAR);
    const int monthIndex = field(calendar, UCAL_MONTH);
    const int dayOfMonth = field(calendar, UCAL_DATE);
    calendar.clear();
    calendar.set(UCAL_EXTENDED_YEAR, year);
    calendar.set(UCAL_MONTH, monthIndex);
    calendar.set(UCAL_DATE, dayOfMonth);
    calendar.set(UCAL_HOUR_OF_DAY, hour);
    calendar.set(UCAL_MINUTE, minute);
    calendar.set(UCAL_SECOND, second);
}

std::optional<Date> addComponent(Date date, ComponentToAdd component) {
    switch (component.unit) {
    case ComponentToAdd::Unit::seconds: return adding(date, UCAL_SECOND, component.amount);
    case ComponentToAdd::Unit::minutes: return adding(date, UCAL_MINUTE, component.amount);
    // Hours, minutes and seconds add elapsed time, while days and longer units keep the wall-clock
    // time. From noon on the day before clocks go forward an hour, 24 hours lead to 13:00 but one
    // day leads to noon.
    case ComponentToAdd::Unit::hours: return adding(date, UCAL_HOUR_OF_DAY, component.amount);
    case ComponentToAdd::Unit::days: return adding(date, UCAL_DATE, component.amount);
    case ComponentToAdd::Unit::weeks:
        // Checked before multiplying, since signed overflow is undefined; the 32-bit limit is
        // applied later to the product.
        if (component.amount > std::numeric_limits<std::int64_t>::max() / 7 ||
            component.amount < std::numeric_limits<std::int64_t>::min() / 7) {
            return std::nullopt;
        }
        return adding(date, UCAL_DATE, component.amount * 7);
    case ComponentToAdd::Unit::months: return adding(date, UCAL_MONTH, component.amount);
    case ComponentToAdd::Unit::years: return adding(date, UCAL_YEAR, component.amount);
    }
    return std::nullopt;
}

// ICU counts months from 0, hence the + 1, but weekdays from 1 for Sunday, as DateComponents does.
bool dayMatches(const icu::Calendar& calendar, const DateComponents& matching) {
    return (!matching.year || *matching.year == field(calendar, UCAL_EXTENDED_YEAR)) &&
           (!matching.month || *matching.month == field(calendar, UCAL_MONTH) + 1) &&
           (!matching.day || *matching.day == field(calendar, UCAL_DATE)) &&
           (!matching.weekday || *matching.weekday == field(calendar, UCAL_DAY_OF_WEEK));
}

}  // namespace

Date yesterday(Date date) { return adding(date, UCAL_DATE, -1).value_or(date); }

Date tomorrow(Date date) { return adding(date, UCAL_DATE, 1).value_or(date); }

Date dateByAdding(Date date, std::int64_t days) { return adding(date, UCAL_DATE, days).value_or(date); }

Date startOfDay(Date date) {
    auto calendar = currentCalendar(date);
    setDayTime(*calendar, 0, 0, 0);
    return timeOf(*calendar).value_or(date);
}

// Counts elapsed time from the start of the day, giving 23:59:59 on a day of 24 hours. A failure
// is passed on as an empty optional, not replaced by the input.
std::optional<Date> endOfDay(Date date) {
    auto calendar = currentCalendar(startOfDay(date));
    if (!addField(*calendar, UCAL_HOUR_OF_DAY, 23) || !addField(*calendar, UCAL_MINUTE, 59) ||
        !addField(*calendar, UCAL_SECOND, 59)) {
        return std::nullopt;
    }
    return timeOf(*calendar);
}

Date noon(Date date) {
    auto calendar = currentCalendar(date);
    setDayTime(*calendar, 12, 0, 0);
    return timeOf(*calendar).value_or(date);
}

int day(Date date) { return field(*currentCalendar(date), UCAL_DATE); }

int month(Date date) { return field(*currentCalendar(date), UCAL_MONTH) + 1; }

Date startOfMonth(Date date) {
    auto calendar = currentCalendar(date);
    // Must come before setDayTime(), which reads the day back from the calendar and keeps it.
    calendar->set(UCAL_DATE, 1);
    setDayTime(*calendar, 0, 0, 0);
    return timeOf(*calendar).value_or(date);
}

// Steps to the next month's start and back one second, so month lengths need no table: February
// 2024 goes to March 1, 00:00:00, then to February 29, 23:59:59.
Date endOfMonth(Date date) {
    auto calendar = currentCalendar(startOfMonth(date));
    if (!addField(*calendar, UCAL_MONTH, 1) || !addField(*calendar, UCAL_SECOND, -1)) return date;
    return timeOf(*calendar).value_or(date);
}

// If tomorrow() falls back to its input, both months are equal and the answer is false.
bool isLastDayOfMonth(Date date) { return month(tomorrow(date)) != month(date); }

Date setTime(Date date, Date from) {
    auto source = currentCalendar(from);
    const int hour = field(*source, UCAL_HOUR_OF_DAY);
    const int minute = field(*source, UCAL_MINUTE);
    auto calendar = currentCalendar(date);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    // The hour is resolved before the minute is set. If 02:00 to 03:00 is skipped, putting 02:40
    // into 10:15 first gives 02:15, which moves to 03:00, and then 03:40; setting both at once
    // would end at 03:00.
    const Date withHour = timeOf(*calendar).value_or(date);
    calendar = currentCalendar(withHour);
    calendar->set(UCAL_MINUTE, minute);
    return timeOf(*calendar).value_or(withHour);
}

// Counts full day steps from `from` towards `date` and drops the remainder: Monday 18:00 to
// Wednesday 09:00 is 1. Argument order affects only the sign, which is removed; a calendar failure
// gives 0.
std::int64_t daysDiff(Date date, Date from) {
    auto calendar = currentCalendar(from);
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t days = calendar->fieldDifference(static_cast<UDate>(date.time_since_epoch().count()), UCAL_DATE, status);
    if (U_FAILURE(status)) return 0;
    return std::abs(static_cast<std::int64_t>(days));
}

Date add(Date date, ComponentToAdd component) { return addComponent(date, component).value_or(date); }

Date add(Date date, const std::vector<ComponentToAdd>& components) {
    // Order can change the result: January 30, 2023 plus a month, then a day, is March 1, but a
    // day, then a month, is February 28.
    for (const auto& component : components) date = add(date, component);
    return date;
}

Date add(Date date, std::initializer_list<ComponentToAdd> components) {
    // The explicit vector selects the overload above; passing the list on would call this function
    // again.
    return add(date, std::vector<ComponentToAdd>(components));
}

std::vector<Date> generateDates(DateInterval inside, const DateComponents& matching) {
    // The start is included whether or not it matches, even when the interval is empty.
    std::vector<Date> dates{inside.start};
    // Times of day that match, in order: below the smallest given unit everything is 0, above it
    // (up to the day) every value is tried.
    struct Time {
        int hour, minute, second;
    };
    auto values = [](std::optional<int> given, bool smallerGiven, int count) {
        std::vector<int> result;
        if (given) {
            result.push_back(*given);
        } else if (smallerGiven) {
            for (int value = 0; value < count; ++value) result.push_back(value);
        } else {
            result.push_back(0);
        }
        return result;
    };
    std::vector<Time> times;
    // Hour 9 alone gives the single time 09:00:00, minute 30 alone gives 24 times from 00:30:00 to
    // 23:30:00, and no time unit at all gives midnight.
    for (int hour : values(matching.hour, matching.minute || matching.second, 24)) {
        for (int minute : values(matching.minute, matching.second.has_value(), 60)) {
            times.push_back({hour, minute, matching.second.value_or(0)});
        }
    }

    for (Date dayStart = startOfDay(inside.start); dayStart < inside.end;) {
        auto calendar = currentCalendar(dayStart);
        if (dayMatches(*calendar, matching)) {
            for (const Time& time : times) {
                auto candidate = currentCalendar(dayStart);
                setDayTime(*candidate, time.hour, time.minute, time.second);
                const auto date = timeOf(*candidate);
                // The walk begins at the start of the first day, so times up to and including the
                // interval's start are dropped here.
                if (!date || *date <= inside.start) continue;
                if (*date >= inside.end) return dates;
                // Times inside a skipped hour all move to the same next valid moment. They arrive
                // one after another, so comparing with the last entry is enough to keep one.
                if (dates.back() != *date) dates.push_back(*date);
            }
        }
        const Date next = startOfDay(tomorrow(dayStart));
        // tomorrow() and startOfDay() return their input when the calendar fails; without this
        // check the loop would never end.
        if (next <= dayStart) break;
        dayStart = next;
    }
    return dates;
}

// Uses fixed lengths, with no calendar: a day is always 86400 seconds, and 1.5 hours give 5400.
double seconds(double value, SecondsConvertibleComponent in) {
    switch (in) {
    case SecondsConvertibleComponent::minutes: return value * 60;
    case SecondsConvertibleComponent::hours: return value * 60 * 60;
    case SecondsConvertibleComponent::days: return (value * 60 * 60) * 24;
    }
    return value;
}

double secondsAs(double seconds, SecondsConvertibleComponent unit) {
    switch (unit) {
    case SecondsConvertibleComponent::minutes: return seconds / 60;
    case SecondsConvertibleComponent::hours: return seconds / 60 / 60;
    case SecondsConvertibleComponent::days: return (seconds / 60 / 60) / 24;
    }
    return seconds;
}

}  // namespace basekit
