// Fault points of the validators.  A validator names each step that traps
// run-time errors (by the title its error report shows, or by a name of its
// own for a step that traps silently) and checks that name when the step
// starts.  Tests arm a run-time error at a step: the next time it runs, it
// raises that error, as a real failure would, so that the traps and their
// reports can be seen.  Disarmed, a check costs one flag test.
#pragma once

#include <cstdint>
#include <string_view>

namespace valcore::faults {

// Times value for a fault that keeps firing until disarmed.
inline constexpr int32_t always = -1;

// The next `times` runs of the step raise errorNumber.  Arming a step again
// replaces its earlier arming; other steps keep theirs.
void arm(std::u16string_view step, int32_t errorNumber, int32_t times = 1);
void disarm();

namespace detail {
extern bool anyArmed;
void fire(std::u16string_view step);
}  // namespace detail

inline void check(std::u16string_view step) {
    if (detail::anyArmed) detail::fire(step);
}

}  // namespace valcore::faults
