/*
 * Makes a chosen kind of operation fail on purpose after a set number of calls. arm() fills the
 * slot of one Op, fire() counts it down and raises, and anyArmed is kept true exactly while some
 * slot is armed.
 */
#include "rt/faults.h"

#include <array>

#include "rt/error.h"

namespace rt::faults {

namespace {

struct Arming {
    bool armed = false;
    int32_t error = 0;
    int32_t skip = 0;   // calls still to let through
    int32_t times = 0;  // failures still to raise; always = until disarmed
};

std::array<Arming, 5> armings;

void refresh() {
    detail::anyArmed = false;
    for (const Arming& a : armings) detail::anyArmed = detail::anyArmed || a.armed;
}

}  // namespace

namespace detail {

bool anyArmed = false;

void fire(Op op) {
    Arming& a = armings[static_cast<size_t>(op)];
    if (!a.armed) return;
    if (a.skip > 0) {
        --a.skip;
        return;
    }
    // Saved first, since clearing the slot below resets a.error to 0.
    const int32_t error = a.error;
    if (a.times != always && --a.times == 0) {
        a = Arming{};
        refresh();
    }
    raise(error);
}

}  // namespace detail

// With afterNCalls 2 and times 1, two calls pass, the third raises and the slot clears itself.
void arm(Op op, int32_t errorNumber, int32_t afterNCalls, int32_t times) {
    if (errorNumber <= 0 || afterNCalls < 0 || (times < 1 && times != always)) raise(5);
    armings[static_cast<size_t>(op)] = Arming{true, errorNumber, afterNCalls, times};
    detail::anyArmed = true;
}

void disarm(Op op) {
    armings[static_cast<size_t>(op)] = Arming{};
    refresh();
}

void disarm() {
    armings.fill(Arming{});
    detail::anyArmed = false;
}

}  // namespace rt::faults
