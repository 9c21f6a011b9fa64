/*
 * Tests calendar arithmetic, the clock and the random numbers against the standard library's
 * calendar, written-out serials and the host's local time. A date is a double that counts days
 * from 30 December 1899, with the time of day as its fraction. Tests that need a known moment
 * inject a clock, and Now, Today, Time, Timer and Randomize without an argument follow it. The
 * clock and the random source are shared by the whole process, so the fixture resets both after
 * each test.
 */
#include "rt/clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "rt/error.h"
#include "testsupport/errors.h"

namespace {

using namespace std::chrono;
using rt::Date;
using testsupport::errorOf;

// The serial of a day by the standard library's calendar.
double chronoSerial(int y, unsigned m, unsigned d) {
    // The type is written std::chrono::day because the variable being declared is already named
    // day inside its own initializer.
    const sys_days day{year{y} / month{m} / std::chrono::day{d}};
    return static_cast<double>((day - sys_days{year{1899} / December / 30}).count());
}

Date at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // A plain sum is right from day 0 onwards. Before it the fraction still counts forward, so
    // 29/12/1899 06:00 is -1.25, while the sum would give -0.75, which reads as 18:00 on day 0.
    return Date{rt::DateSerial(y, mo, d).value + rt::TimeSerial(h, mi, s).value};
}

class ClockTest : public ::testing::Test {
  protected:
    void TearDown() override {
        rt::resetClock();
        rt::resetRandomSource();
    }
};

TEST_F(ClockTest, CalendarRules) {
    struct Case {
        int32_t year;
        bool leap;
        int32_t february;
    };
    // Century years are leap only when 400 divides them: 2000 and 1600 are, 1900 and 2100 are not.
    for (const Case& c : std::vector<Case>{{1900, false, 28},
                                           {2000, true, 29},
                                           {2024, true, 29},
                                           {2023, false, 28},
                                           {2100, false, 28},
                                           {1600, true, 29}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(rt::isLeapYear(c.year), c.leap);
        EXPECT_EQ(rt::daysInMonth(c.year, 2), c.february);
    }
    EXPECT_EQ(rt::daysInMonth(2024, 4), 30);
    EXPECT_EQ(rt::daysInMonth(2024, 12), 31);
    // A month outside 1 to 12 answers 0 days and raises no error.
    EXPECT_EQ(rt::daysInMonth(2024, 0), 0);
    EXPECT_EQ(rt::daysInMonth(2024, 13), 0);

    struct Valid {
        int32_t y, m, d;
        bool valid;
    };
    // Years run from 100 to 9999 here. Year 99 is refused, though DateSerial accepts it as 1999:
    // this check does not expand short years.
    for (const Valid& v : std::vector<Valid>{{2024, 2, 29, true},
                                             {2023, 2, 29, false},
                                             {2024, 4, 31, false},
                                             {2024, 12, 31, true},
                                             {2024, 1, 0, false},
                                             {2024, 13, 1, false},
                                             {100, 1, 1, true},
                                             {99, 12, 31, false},
                                             {9999, 12, 31, true},
                                             {10000, 1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << v.d << "/" << v.m << "/" << v.y);
        EXPECT_EQ(rt::isValidDate(v.y, v.m, v.d), v.valid);
    }
}

TEST_F(ClockTest, DateSerialCountsDaysFrom30December1899AndCarriesOutOfRangeParts) {
    struct Case {
        int32_t y, m, d;
        double serial;
    };
    // Months carry into the year and days are then counted from the first of the resulting month:
    // 2024, 3, 0 is one day before 45352, so 45351. Short years split between 29, taken as 2029,
    // and 30, taken as 1930.
    const std::vector<Case> cases = {
        {1899, 12, 30, 0},
        {1900, 1, 1, 2},
        {2000, 1, 1, 36526},
        {2024, 2, 29, 45351},
        {100, 1, 1, -657434},
        {9999, 12, 31, 2958465},
        {2024, 13, 1, 45658},  // January 2025
        {2024, 3, 0, 45351},   // the last day of February
        {2024, 1, 0, 45291},   // 31/12/2023
        {2024, 0, 1, 45261},   // 01/12/2023
        {2024, -1, 1, 45231},  // 01/11/2023
        {2024, 1, 32, 45323},  // 01/02/2024
        {29, 1, 1, chronoSerial(2029, 1, 1)},
        {30, 1, 1, chronoSerial(1930, 1, 1)},
        {99, 12, 31, chronoSerial(1999, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << "/" << c.m << "/" << c.y);
        EXPECT_EQ(rt::DateSerial(c.y, c.m, c.d).value, c.serial);
    }
    EXPECT_EQ(errorOf([] { rt::DateSerial(10000, 1, 1); }), 5);
    // The limit applies to the date after carrying: this one would be 01/01/10000, and the next
    // 31/12/99.
    EXPECT_EQ(errorOf([] { rt::DateSerial(9999, 12, 32); }), 5);
    EXPECT_EQ(errorOf([] { rt::DateSerial(100, 1, 0); }), 5);
    EXPECT_EQ(errorOf([] { rt::DateSerial(-1, 1, 1); }), 5);
}

TEST_F(ClockTest, DatesAgreeWithTheStandardCalendarOverTheWholeRange) {
    // Seven shares no factor with 400, so the steps reach every position of the 400-year leap
    // cycle.
    for (int y = 100; y <= 9999; y += 7) {
        // Months 1, 6 and 11: the last two come after February, so a leap day wrongly counted
        // shifts their serials.
        for (unsigned m = 1; m <= 12; m += 5) {
            const unsigned last =
                static_cast<unsigned>(rt::daysInMonth(y, static_cast<int32_t>(m)));
            for (unsigned d : {1u, 15u, last}) {
                const Date date =
                    rt::DateSerial(y, static_cast<int32_t>(m), static_cast<int32_t>(d));
                ASSERT_EQ(date.value, chronoSerial(y, m, d)) << d << "/" << m << "/" << y;
                ASSERT_EQ(rt::Year(date), y);
                ASSERT_EQ(rt::Month(date), static_cast<int32_t>(m));
                ASSERT_EQ(rt::Day(date), static_cast<int32_t>(d));
                const weekday wd{sys_days{year{y} / month{m} / day{d}}};
                // c_encoding counts Sunday as 0, Weekday counts it as 1.
                ASSERT_EQ(rt::Weekday(date), static_cast<int32_t>(wd.c_encoding()) + 1);
            }
        }
    }
}

TEST_F(ClockTest, PartsOfADateAndTime) {
    struct Case {
        const char* name;
        double value;
        int32_t y, mo, d, h, mi, s;
    };
    // The whole part, cut towards zero, gives the day and the size of the fraction gives the time:
    // -1.25 is day -1 at 06:00, and -0.5 is the same moment as 0.5. Rounding to whole seconds
    // comes before the split into parts, so 59.6 seconds become 00:01:00, and 0.9999999 of a day,
    // 86399.99 seconds, becomes midnight of the following day.
    const std::vector<Case> cases = {
        {"day 0", 0, 1899, 12, 30, 0, 0, 0},
        {"a time", at(2026, 12, 31, 23, 59, 58).value, 2026, 12, 31, 23, 59, 58},
        {"negative serials keep the time forward", -1.25, 1899, 12, 29, 6, 0, 0},
        {"a time on day 0 before it", -0.5, 1899, 12, 30, 12, 0, 0},
        {"seconds round to the nearest", 1 + 59.6 / 86400, 1899, 12, 31, 0, 1, 0},
        {"the last instant rounds to the next day", 0.9999999, 1899, 12, 31, 0, 0, 0},
        {"the first day", -657434, 100, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Date d{c.value};
        EXPECT_EQ(rt::Year(d), c.y);
        EXPECT_EQ(rt::Month(d), c.mo);
        EXPECT_EQ(rt::Day(d), c.d);
        EXPECT_EQ(rt::Hour(d), c.h);
        EXPECT_EQ(rt::Minute(d), c.mi);
        EXPECT_EQ(rt::Second(d), c.s);
    }
    // One day past each end of the range, 2958465 and -657434, is error 6, even when just the time
    // is asked for. NaN is refused too, although it compares false with both limits.
    EXPECT_EQ(errorOf([] { rt::Year(Date{2958466}); }), 6);
    EXPECT_EQ(errorOf([] { rt::Second(Date{-657435}); }), 6);
    EXPECT_EQ(errorOf([] { rt::Day(Date{std::nan("")}); }), 6);
}

TEST_F(ClockTest, TimeSerialIsAFractionOfADayAndCarries) {
    EXPECT_DOUBLE_EQ(rt::TimeSerial(1, 2, 3).value, 3723.0 / 86400);
    EXPECT_DOUBLE_EQ(rt::TimeSerial(0, 90, 0).value, 1.5 / 24);
    // 25 hours make 1 + 1/24, so the extra day shows in the date part as 31/12/1899.
    const Date next = rt::TimeSerial(25, 0, 0);
    EXPECT_EQ(rt::Day(next), 31);
    EXPECT_EQ(rt::Hour(next), 1);
    EXPECT_EQ(rt::Second(rt::TimeSerial(0, 0, 61)), 1);
}

TEST_F(ClockTest, WeekdayCountsFromTheChosenFirstDay) {
    struct Case {
        Date date;
        int32_t first;
        int32_t weekday;
    };
    const Date saturday{0};  // 30/12/1899
    const Date monday = rt::DateSerial(2024, 1, 1);
    const Date sunday = rt::DateSerial(2023, 12, 31);
    // The result is the place of the day in a week that starts at first, where 1 is Sunday and 7
    // Saturday. Date{-1.25} falls on Friday 29/12/1899, hence 6; rounding the serial down to -2
    // would give Thursday, 5.
    for (const Case& c : std::vector<Case>{{saturday, 1, 7},
                                           {monday, 1, 2},
                                           {sunday, 1, 1},
                                           {monday, 2, 1},
                                           {sunday, 2, 7},
                                           {monday, 0, 1},  // Spain's weeks start on Monday
                                           {saturday, 7, 1},
                                           {Date{-1.25}, 1, 6}}) {
        SCOPED_TRACE(testing::Message() << c.date.value << " from " << c.first);
        EXPECT_EQ(rt::Weekday(c.date, c.first), c.weekday);
    }
    EXPECT_EQ(errorOf([&] { rt::Weekday(monday, 8); }), 5);
    EXPECT_EQ(errorOf([&] { rt::Weekday(monday, -1); }), 5);
}

TEST_F(ClockTest, AnInjectedClockDrivesNowTodayTimeAndTimer) {
    // Three quarters of a second past 23:59:58. Second alone would round 58.75 up to 59, so the 58
    // expected below shows that Now cuts the fraction before the parts are read.
    const Date moment{at(2026, 12, 31, 23, 59, 58).value + 0.75 / 86400};
    // The clock holds moment by reference, so it has to be replaced before this test's locals end,
    // as happens further down.
    rt::setClock([&] { return moment; });
    const Date now = rt::Now();
    EXPECT_EQ(rt::Year(now), 2026);
    EXPECT_EQ(rt::Day(now), 31);
    EXPECT_EQ(rt::Hour(now), 23);
    EXPECT_EQ(rt::Second(now), 58);  // whole seconds: the fraction is dropped
    EXPECT_DOUBLE_EQ(now.value, at(2026, 12, 31, 23, 59, 58).value);
    EXPECT_EQ(rt::Today(), rt::DateSerial(2026, 12, 31));
    EXPECT_DOUBLE_EQ(rt::Time().value, rt::TimeSerial(23, 59, 58).value);
    // Timer keeps the fraction that Now drops: 86398 seconds since midnight plus 0.75.
    EXPECT_DOUBLE_EQ(rt::Timer(), 86398.75);

    rt::setClock([] { return at(2024, 5, 6, 1, 2, 3); });
    EXPECT_DOUBLE_EQ(rt::Timer(), 3723.0);
    EXPECT_EQ(rt::Second(rt::Now()), 3);

    // An out-of-range clock is accepted when set; the error comes when Now reads it.
    rt::setClock([] { return Date{1e9}; });
    EXPECT_EQ(errorOf([] { rt::Now(); }), 6);
    // A null clock brings the host's clock back.
    rt::setClock(nullptr);
    EXPECT_GT(rt::Year(rt::Now()), 2000);
}

TEST_F(ClockTest, TheHostClockIsLocalTime) {
    // Taken before the library's readings, so they can be later only by the time the calls need;
    // two seconds are allowed for that.
    const time_t before = ::time(nullptr);
    const Date now = rt::Now();
    const double timer = rt::Timer();
    tm local{};
    localtime_r(&before, &local);
    const Date expected = at(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
    EXPECT_NEAR(now.value, expected.value, 2.0 / 86400);
    EXPECT_GE(timer, 0.0);
    EXPECT_LT(timer, 86400.0);
    double apart = std::fabs(timer - std::fmod(expected.value, 1.0) * 86400);
    // With the timer at 0.5 and the expected time at 86399 the plain difference is 86398.5; going
    // round the day gives the real 1.5 seconds.
    apart = std::min(apart, 86400 - apart);  // across midnight
    EXPECT_LT(apart, 2.0);
}

TEST_F(ClockTest, RndAnswersNumbersFromZeroUpToOne) {
    double sum = 0;
    std::set<double> seen;
    for (int i = 0; i < 10000; ++i) {
        const double r = rt::Rnd();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        sum += r;
        seen.insert(r);
    }
    // The mean of 10000 even draws strays from 0.5 by about 0.003, so 0.02 leaves wide room
    // whatever the seed. The next check lets at most nine draws repeat earlier ones.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_GT(seen.size(), 9990u);
    // Tens drawn the way references draw their digits reach every digit.
    std::set<int> digits;
    for (int i = 0; i < 1000; ++i) digits.insert(static_cast<int>(rt::Rnd() * 10));
    EXPECT_EQ(digits.size(), 10u);
}

TEST_F(ClockTest, RandomizeSeedsTheSequence) {
    // Each draw moves the shared generator on, so a sequence repeats only if Randomize is called
    // again just before it.
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(rt::Rnd());
        return v;
    };
    rt::Randomize(42);
    const std::vector<double> a = draw();
    rt::Randomize(42);
    EXPECT_EQ(draw(), a);
    rt::Randomize(43);
    EXPECT_NE(draw(), a);

    // Seeded from the timer, so from the clock.
    rt::setClock([] { return at(2026, 1, 2, 10, 0, 0); });
    // With the clock standing still the timer gives the same seed twice; one second more changes
    // it.
    rt::Randomize();
    const std::vector<double> b = draw();
    rt::Randomize();
    EXPECT_EQ(draw(), b);
    rt::setClock([] { return at(2026, 1, 2, 10, 0, 1); });
    rt::Randomize();
    EXPECT_NE(draw(), b);
}

TEST_F(ClockTest, AnInjectedRandomSourceAnswersInsteadOfTheGenerator) {
    std::vector<double> script = {0.0, 0.999, 0.5, 1.0, -0.1};
    size_t next = 0;
    // The source reads script and next by reference and has no end check: the five Rnd calls below
    // use up its five values, and it is removed before those locals end.
    rt::setRandomSource([&] { return script[next++]; });
    EXPECT_EQ(rt::Rnd(), 0.0);
    EXPECT_EQ(rt::Rnd(), 0.999);
    EXPECT_EQ(rt::Rnd(), 0.5);
    // Rnd checks what the source answers. 1.0 is refused because int(Rnd() * 10) would then reach
    // 10, and -0.1 lies below zero.
    EXPECT_EQ(errorOf([] { rt::Rnd(); }), 5);
    EXPECT_EQ(errorOf([] { rt::Rnd(); }), 5);

    rt::resetRandomSource();
    rt::Randomize(7);
    const double first = rt::Rnd();
    rt::Randomize(7);
    EXPECT_EQ(rt::Rnd(), first);
}

}  // namespace
