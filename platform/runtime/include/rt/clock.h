// The calendar, the clock and the pseudo-random generator of the runtime.
// Dates are rt::Date serials (rt/datetime.h) in the proleptic Gregorian
// calendar, from 01/01/100 to 31/12/9999.  The clock answers the host's local
// time; tests put a clock and a random source of their own in its place.
#pragma once

#include <cstdint>
#include <functional>

#include "rt/datetime.h"

namespace rt {

// Calendar.
bool isLeapYear(int32_t year);
// 0 when month is outside 1 to 12.
int32_t daysInMonth(int32_t year, int32_t month);
// A day of the calendar, its year from 100 to 9999.
bool isValidDate(int32_t year, int32_t month, int32_t day);

// A month or day outside its range carries into the year and month (month 13
// is January of the next year, day 0 the last day of the month before); a
// year from 0 to 29 is 2000 to 2029, from 30 to 99 is 1930 to 1999.  5 when
// the date falls outside 100 to 9999.
Date DateSerial(int32_t year, int32_t month, int32_t day);
// The time as a fraction of a day; values outside their ranges carry (25 hours
// is one day and one hour).  5 beyond the range of dates.
Date TimeSerial(int32_t hour, int32_t minute, int32_t second);

// Parts of a date, the time rounded to the nearest second; 6 for a serial
// outside the range of dates.
int32_t Year(Date d);
int32_t Month(Date d);
int32_t Day(Date d);
int32_t Hour(Date d);
int32_t Minute(Date d);
int32_t Second(Date d);
// Day of the week, 1 being firstDayOfWeek: 1 Sunday (the default) to 7
// Saturday, or 0 for the regional setting, Monday.  Other values raise 5.
int32_t Weekday(Date d, int32_t firstDayOfWeek = 1);

// Clock.
// The local date and time, in whole seconds.
Date Now();
// Now's date alone, and its time of day alone (on day 0).
Date Today();
Date Time();
// Seconds since midnight, to the millisecond.
double Timer();

// The source answers the local date and time, fractions of a second
// included.  An empty function restores the host's clock.
using ClockSource = std::function<Date()>;
void setClock(ClockSource source);
void resetClock();

// Pseudo-random numbers.
// The next number, from 0 up to but not including 1.  Without Randomize the
// sequence is the same at every start.
double Rnd();
// Seeds the generator from Timer().
void Randomize();
// Seeds the generator; the same seed gives the same sequence.
void Randomize(double seed);
// The source's numbers are answered by Rnd in its place; a number outside
// [0, 1) raises 5.  An empty function restores the generator.
using RandomSource = std::function<double()>;
void setRandomSource(RandomSource source);
void resetRandomSource();

}  // namespace rt
