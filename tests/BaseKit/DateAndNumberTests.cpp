/*
 * Checks calendar arithmetic, date texts, conversion of seconds and number texts against fixed
 * results. Input and expected dates are given in UTC, while the functions under test work in the
 * zone that TZ names at the time of the call. TZ and the locales belong to the whole process, so
 * the fixture and the number test save them first and put them back at the end; otherwise later
 * tests would depend on the order of execution.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <unicode/locid.h>

#include "BaseKit/DateFormatter.h"
#include "BaseKit/DateUtilities.h"
#include "BaseKit/NumberFormatting.h"

namespace {

using namespace std::chrono;
using basekit::ComponentToAdd;
using basekit::Date;

// UTC wall time as a date.
Date utc(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    // sys_days counts in UTC, so the result does not depend on the zone that a test has set.
    return time_point_cast<milliseconds>(sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s});
}

// Runs the test in a time zone and an ICU locale of its own and puts both back afterwards.
class CalendarTest : public ::testing::Test {
protected:
    CalendarTest() : previousLocale_(icu::Locale::getDefault()) {
        // The text is copied because setenv below may invalidate the pointer that getenv returned.
        if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
        setZone("America/New_York");
        // ICU functions do nothing when they are handed a status that already holds an error, so
        // it has to start out clean.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    ~CalendarTest() override {
        // A TZ that was not set is removed again. Setting it to an empty text would be a different
        // state.
        if (previousZone_) {
            setenv("TZ", previousZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previousLocale_, status);
    }
    // Changes TZ and the C library's view of it, but not ICU's own default time zone, so the
    // functions under test have to pick up the new zone themselves.
    static void setZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> previousZone_;
    icu::Locale previousLocale_;
};

TEST_F(CalendarTest, MonthBoundariesOfALeapFebruary) {
    const Date feb10 = utc(2024, 2, 10, 17);  // 12:00 in New York (UTC-5)
    // Midnight in New York is 05:00 UTC in winter.
    EXPECT_EQ(basekit::startOfMonth(feb10), utc(2024, 2, 1, 5));
    // The end of a month is its last whole second, not the first moment of the next month.
    EXPECT_EQ(basekit::endOfMonth(feb10), utc(2024, 3, 1, 4, 59, 59));  // 29 February 23:59:59
    EXPECT_EQ(basekit::day(feb10), 10);
    EXPECT_EQ(basekit::month(feb10), 2);
    EXPECT_TRUE(basekit::isLastDayOfMonth(utc(2024, 12, 31, 17)));
    EXPECT_FALSE(basekit::isLastDayOfMonth(utc(2024, 12, 30, 17)));
}

TEST_F(CalendarTest, AddingComponents) {
    const Date jan31 = utc(2024, 1, 31, 17);
    // The components of a row add up: one year back, 30 minutes on and one second back turn
    // 17:00:00 into 17:29:59. 31 January plus one month stops at 29 February, the last day there
    // is. An empty list and a sum out of range both return the date as it was.
    const struct {
        std::vector<ComponentToAdd> components;
        Date expected;
    } rows[] = {
        {{ComponentToAdd::weeks(2)}, utc(2024, 2, 14, 17)},
        {{ComponentToAdd::months(1)}, utc(2024, 2, 29, 17)},  // the calendar's month arithmetic
        {{ComponentToAdd::days(1), ComponentToAdd::hours(2)}, utc(2024, 2, 1, 19)},
        {{ComponentToAdd::years(-1), ComponentToAdd::minutes(30), ComponentToAdd::seconds(-1)}, utc(2023, 1, 31, 17, 29, 59)},
        {{}, jan31},
        {{ComponentToAdd::days(std::int64_t{1} << 40)}, jan31},  // beyond the calendar: left unchanged
    };
    for (const auto& row : rows) EXPECT_EQ(basekit::add(jan31, row.components), row.expected) << row.components.size();
    EXPECT_EQ(basekit::yesterday(jan31), utc(2024, 1, 30, 17));
    EXPECT_EQ(basekit::tomorrow(jan31), utc(2024, 2, 1, 17));
    EXPECT_EQ(basekit::dateByAdding(jan31, 3), utc(2024, 2, 3, 17));
}

TEST_F(CalendarTest, DayBoundariesFollowTheZoneReadAtEachCall) {
    const Date march10 = utc(2024, 3, 10, 16);  // noon EDT, the day the clocks go forward
    EXPECT_EQ(basekit::startOfDay(march10), utc(2024, 3, 10, 5));  // midnight EST
    // Noon is set on the clock and not by adding twelve hours to midnight: from 05:00 UTC that
    // would give 17:00 UTC, which is 13:00 on this shortened day.
    EXPECT_EQ(basekit::noon(march10), utc(2024, 3, 10, 16));
    EXPECT_EQ(basekit::endOfDay(utc(2024, 2, 10, 17)), utc(2024, 2, 11, 4, 59, 59));

    // A day whose midnight does not exist starts at 01:00.
    setZone("America/Sao_Paulo");
    // At midnight the clocks jump from UTC-3 to UTC-2, so the day begins at 01:00 local time,
    // which is 03:00 UTC.
    EXPECT_EQ(basekit::startOfDay(utc(2018, 11, 4, 15)), utc(2018, 11, 4, 3));
    // The same instant now gives midnight UTC, so the zone must not be cached between calls.
    setZone("UTC");
    EXPECT_EQ(basekit::startOfDay(march10), utc(2024, 3, 10));
}

TEST_F(CalendarTest, SetTimeDaysDiffAndGeneratedDates) {
    const Date morning = utc(2024, 2, 10, 14, 5, 30);  // 09:05:30 EST
    // Hour and minute come from the second date, while the day and the 30 seconds stay with the
    // first.
    EXPECT_EQ(basekit::setTime(morning, utc(2024, 7, 1, 20, 45)), utc(2024, 2, 10, 21, 45, 30));  // 16:45 EDT -> 16:45 EST
    EXPECT_EQ(basekit::daysDiff(utc(2024, 2, 20, 17), utc(2024, 2, 10, 17)), 10);
    // The order of the arguments does not matter: the difference has no sign.
    EXPECT_EQ(basekit::daysDiff(utc(2024, 2, 10, 17), utc(2024, 2, 20, 17)), 10);

    // Monday 1 January 2024, midnight to midnight a week later, matching 09:00.
    basekit::DateComponents nineOClock;
    nineOClock.hour = 9;
    const auto dates = basekit::generateDates({utc(2024, 1, 1, 5), utc(2024, 1, 8, 5)}, nineOClock);
    // The start of the range is always the first result, even though midnight does not match
    // 09:00. The seven matches follow, and 09:00 on 8 January lies past the end, which makes
    // eight.
    ASSERT_EQ(dates.size(), 8u);
    EXPECT_EQ(dates.front(), utc(2024, 1, 1, 5));
    // Index 0 is the start, so index i is day i of January; 09:00 in New York is 14:00 UTC.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(dates[i], utc(2024, 1, static_cast<unsigned>(i), 14)) << i;
    // Nothing matches: only the start.
    basekit::DateComponents february;
    february.month = 2;
    EXPECT_EQ(basekit::generateDates({utc(2024, 1, 1, 5), utc(2024, 1, 8, 5)}, february).size(), 1u);
}

TEST_F(CalendarTest, FormatterPresets) {
    const Date date = utc(2024, 2, 15, 17);
    EXPECT_EQ(basekit::DateFormatter::monthFull().string(date), "February");
    EXPECT_EQ(basekit::DateFormatter::monthShort().string(date), "Feb");
    EXPECT_EQ(basekit::DateFormatter::weekday().string(date), "Thursday");
    EXPECT_EQ(basekit::DateFormatter::weekdayShort().string(date), "Thu");
    EXPECT_EQ(basekit::DateFormatter::year().string(date), "2024");
    EXPECT_EQ(basekit::DateFormatter::medium().string(date), "Feb 15, 2024");
    // Tests only how the text begins, because ICU releases differ in the kind of space they put
    // before AM or PM.
    EXPECT_EQ(basekit::DateFormatter::mediumWithTime().string(date).rfind("Feb 15, 2024, 12:00", 0), 0u);
    // This preset writes UTC whatever the zone: noon in New York appears as 17:00:00Z.
    EXPECT_EQ(basekit::DateFormatter::iso8601().string(time_point_cast<seconds>(date)), "2024-02-15T17:00:00Z");
    setZone("Asia/Tokyo");
    // 16:00 UTC on Thursday is already 01:00 on Friday in Tokyo, so the preset has to use the new
    // zone.
    EXPECT_EQ(basekit::DateFormatter::weekday().string(utc(2024, 2, 15, 16)), "Friday");
}

TEST(SecondsConversion, ToAndFromMinutesHoursAndDays) {
    using basekit::SecondsConvertibleComponent;
    EXPECT_EQ(basekit::seconds(1.5, SecondsConvertibleComponent::hours), 5400);
    EXPECT_EQ(basekit::seconds(2, SecondsConvertibleComponent::minutes), 120);
    EXPECT_EQ(basekit::seconds(1, SecondsConvertibleComponent::days), 86400);
    // The way back keeps fractions: 5400 / 3600 is 1.5, not 1.
    EXPECT_EQ(basekit::secondsAs(5400, SecondsConvertibleComponent::hours), 1.5);
    EXPECT_EQ(basekit::secondsAs(86400, SecondsConvertibleComponent::days), 1);
}

TEST(NumberFormatting, PresetsRoundAsSpecifiedWhateverTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const icu::Locale previousLocale = icu::Locale::getDefault();
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing: ICU's default below is German regardless
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);

    // German would group with dots, so the commas show that the preset ignores the default locale.
    EXPECT_EQ(basekit::formattedWithSeparator(1234567), "1,234,567");
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1234.5 gives -1,234.
    EXPECT_EQ(basekit::formattedWithSeparator(2.5), "2");
    EXPECT_EQ(basekit::formattedWithSeparator(3.5), "4");
    EXPECT_EQ(basekit::formattedWithSeparator(-1234.5), "-1,234");
    EXPECT_EQ(basekit::roundingDownWithSeparator(1234.567), "1,234.56");
    EXPECT_EQ(basekit::roundingDownWithSeparator(3), "3");
    // Digits after the second are cut off towards zero. Rounding down in the strict sense would
    // give -2.68.
    EXPECT_EQ(basekit::roundingDownWithSeparator(-2.679), "-2.67");
    // The sum is slightly above 0.3 in binary; cutting it to two digits removes the excess, and
    // the trailing zero is not printed.
    EXPECT_EQ(basekit::roundingDownWithSeparator(0.1 + 0.2), "0.3");

    // Restored by hand, which works because EXPECT carries on after a failure. An ASSERT above
    // would leave the test early and keep the German locale.
    icu::Locale::setDefault(previousLocale, status);
    std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
