/*
 * Turns serial dates into calendar and time parts and back, and serves the current time and random
 * numbers. A serial counts days from 30/12/1899 in its whole part and holds the time of day in the
 * size of its fraction, so -1.25 is day -1 at 06:00. Year to Weekday read a serial through
 * partsOf, which rounds to the nearest second; Now, Today, Time and Timer go through split and
 * round down. The clock and random sources are process-wide and replaceable; while none is set,
 * the host clock and a seeded generator answer.
 */
#include "rt/clock.h"

#include <time.h>

#include <cmath>
#include <cstring>
#include <random>

#include "rt/error.h"
#include "rt/lasting.h"

namespace rt {

namespace {

constexpr double kFirstSerial = -657434.0;  // 01/01/100
constexpr double kEndSerial = 2958466.0;    // 01/01/10000
constexpr int64_t kSecondsPerDay = 86400;

// Days from 01/01/1970 to a civil date and back.
constexpr int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are taken to begin in March, so a leap day falls at the very end and shifts no other
    // month; January and February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int32_t year, month, day;
};

Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int32_t d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    const int32_t m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int32_t>(yoe + era * 400 + (m <= 2)), m, d};
}

constexpr int64_t kEpoch = daysFromCivil(1899, 12, 30);

struct Parts {
    int64_t day;      // serial of the calendar day
    int64_t seconds;  // of the day
};

// The day and the time of a serial, the time rounded to the nearest second.
Parts partsOf(Date d) {
    const double v = d.value;
    if (!std::isfinite(v) || v < kFirstSerial || v >= kEndSerial) raise(6);
    const double whole = std::trunc(v);
    Parts p{static_cast<int64_t>(whole), std::llround(std::fabs(v - whole) * kSecondsPerDay)};
    // A time such as 23:59:59.7 rounds to 86400 seconds and becomes 00:00:00 of the next day.
    if (p.seconds >= kSecondsPerDay) {
        p.seconds -= kSecondsPerDay;
        p.day += 1;
    }
    return p;
}

Civil civilOf(Date d) {
    return civilFromDays(kEpoch + partsOf(d).day);
}

Date hostClock() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    const int64_t day =
        daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - kEpoch;
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                           static_cast<double>(ts.tv_nsec / 1000000) / 1000.0;
    return Date{static_cast<double>(day) + seconds / kSecondsPerDay};
}

// Never destroyed: a caller's global released at exit may still read it.
ClockSource& clockSource() {
    static ClockSource* const source = lasting<ClockSource>();
    return *source;
}

Date sourceNow() {
    const ClockSource& source = clockSource();
    const Date now = source ? source() : hostClock();
    partsOf(now);  // a reading outside the range of dates is an overflow
    return now;
}

// Splits a clock reading into its day and its time in seconds, fractions
// kept; the tiny margin absorbs the rounding of whole seconds into a fraction.
void split(Date d, double& day, double& seconds) {
    day = std::trunc(d.value);
    seconds = std::fabs(d.value - day) * kSecondsPerDay + 1e-6;
    // The cap keeps the margin from yielding 86400, which would be midnight without the day moving
    // on.
    if (seconds >= kSecondsPerDay) seconds = kSecondsPerDay - 1e-6;
}

constexpr uint64_t kDefaultSeed = 0x5eed'817'0ddULL;

std::mt19937_64& generator() {
    // The fixed seed gives the same sequence in each run until Randomize is called.
    static std::mt19937_64 g(kDefaultSeed);
    return g;
}

RandomSource& randomSource() {
    static RandomSource* const source = lasting<RandomSource>();
    return *source;
}

}  // namespace

bool isLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t daysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 makes isValidDate refuse a bad month, as no day from 1 up fits in it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidDate(int32_t year, int32_t month, int32_t day) {
    return year >= 100 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

Date DateSerial(int32_t year, int32_t month, int32_t day) {
    int64_t y = year;
    if (y >= 0 && y <= 29)
        y += 2000;
    else if (y >= 30 && y <= 99)
        y += 1900;
    // Months are counted from year 0 so that one outside 1-12 carries into the year, and a day of
    // 0 or less steps back from the 1st: (24, 14, 0) becomes 01/02/2025 less one day, 31/01/2025.
    const int64_t months = y * 12 + (static_cast<int64_t>(month) - 1);
    const int64_t yy = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int64_t mm = months - yy * 12 + 1;
    if (yy < 0 || yy > 20000) raise(5);
    const int64_t serial = daysFromCivil(yy, mm, 1) - kEpoch + (static_cast<int64_t>(day) - 1);
    if (serial < kFirstSerial || serial >= kEndSerial) raise(5);
    return Date{static_cast<double>(serial)};
}

Date TimeSerial(int32_t hour, int32_t minute, int32_t second) {
    // Summed in 64 bits, as the hours alone could overflow 32. Parts may pass their usual range:
    // 25 hours give day 1 at 01:00.
    const int64_t total =
        static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    const double value = static_cast<double>(total) / kSecondsPerDay;
    if (value <= kFirstSerial - 1 || value >= kEndSerial) raise(5);
    return Date{value};
}

int32_t Year(Date d) {
    return civilOf(d).year;
}
int32_t Month(Date d) {
    return civilOf(d).month;
}
int32_t Day(Date d) {
    return civilOf(d).day;
}
int32_t Hour(Date d) {
    return static_cast<int32_t>(partsOf(d).seconds / 3600);
}
int32_t Minute(Date d) {
    return static_cast<int32_t>(partsOf(d).seconds / 60 % 60);
}
int32_t Second(Date d) {
    return static_cast<int32_t>(partsOf(d).seconds % 60);
}

int32_t Weekday(Date d, int32_t firstDayOfWeek) {
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7) raise(5);
    if (firstDayOfWeek == 0) firstDayOfWeek = 2;  // Monday, as Spain counts weeks
    const int64_t day = partsOf(d).day;
    // Day 0 was a Saturday.
    const int32_t sundayBased = static_cast<int32_t>(((day + 6) % 7 + 7) % 7) + 1;
    // Adding 7 keeps the remainder from going negative. Monday 01/01/1900 is serial 2, has
    // sundayBased 2 and answers 1 when weeks start on Monday.
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

namespace {

// Now's day and its whole seconds; negative serials count days back.
struct NowParts {
    double day;
    double seconds;
    bool negative;
};

NowParts nowParts() {
    const Date source = sourceNow();
    NowParts p{};
    split(source, p.day, p.seconds);
    p.seconds = std::floor(p.seconds);
    // The sign comes from the whole reading because the day of -0.25 truncates to zero.
    p.negative = std::signbit(source.value);
    return p;
}

}  // namespace

Date Now() {
    // One reading gives both day and time; Today and Time called apart may fall on two sides of
    // midnight.
    const NowParts p = nowParts();
    const double time = p.seconds / kSecondsPerDay;
    return Date{p.negative ? p.day - time : p.day + time};
}

Date Today() {
    return Date{nowParts().day};
}

Date Time() {
    return Date{nowParts().seconds / kSecondsPerDay};
}

double Timer() {
    double day = 0, seconds = 0;
    split(sourceNow(), day, seconds);
    return std::floor(seconds * 1000.0) / 1000.0;
}

void setClock(ClockSource source) {
    clockSource() = std::move(source);
}
void resetClock() {
    clockSource() = nullptr;
}

double Rnd() {
    const RandomSource& source = randomSource();
    if (source) {
        const double r = source();
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(r >= 0.0 && r < 1.0)) raise(5);
        return r;
    }
    // 53 random bits: every value is below 1.
    return static_cast<double>(generator()() >> 11) * 0x1.0p-53;
}

void Randomize() {
    Randomize(Timer());
}

void Randomize(double seed) {
    // The seed's bit pattern is used, not its integer part, so 1.25 and 1.5 seed differently;
    // seed_seq takes 32-bit words, hence the two halves.
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof seed);
    std::memcpy(&bits, &seed, sizeof bits);
    std::seed_seq seq{static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    generator().seed(seq);
}

void setRandomSource(RandomSource source) {
    randomSource() = std::move(source);
}
void resetRandomSource() {
    // The generator goes on from where it stopped; it is not seeded again.
    randomSource() = nullptr;
}

}  // namespace rt
