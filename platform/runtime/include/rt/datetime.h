// Dates as the runtime holds them: a serial day number (day 0 = 30/12/1899),
// the fraction being the time of day.  A negative serial counts days back
// from day 0, its fraction still being the time of day (-1.25 is 29/12/1899
// at 6:00).  The calendar functions are in rt/clock.h.
#pragma once

#include <compare>

namespace rt {

struct Date {
    double value = 0;
    friend bool operator==(Date a, Date b) { return a.value == b.value; }
    friend std::partial_ordering operator<=>(Date a, Date b) { return a.value <=> b.value; }
};

}  // namespace rt
