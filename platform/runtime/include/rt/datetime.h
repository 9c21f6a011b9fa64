// Dates as the runtime holds them: a serial day number (day 0 = 30/12/1899),
// the fraction being the time of day.
#pragma once

namespace rt {

struct Date {
    double value = 0;
    friend bool operator==(Date a, Date b) { return a.value == b.value; }
};

}  // namespace rt
