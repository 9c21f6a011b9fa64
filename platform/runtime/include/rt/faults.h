// Fault injection for the runtime's file layer.  Tests arm a failure of one
// kind of file operation; the next matching call (after a given number of
// calls that succeed) raises the runtime error chosen, as a real disk, lock
// or permission failure would.  Disarmed, a check costs one flag test.
#pragma once

#include <cstdint>

namespace rt::faults {

enum class Op {
    Open,    // Open, the openings inside FileCopy and replaceFileAtomically;
             // win's profile reads and the new file of its profile writes
    Read,    // LineInput, InputChars, Get, each block read by FileCopy; each
             // block of a profile read
    Write,   // Print, PrintNoNewline, Put, each block written by FileCopy and
             // replaceFileAtomically; the new file of a profile write; each
             // key a profile batch takes (win::ProfileBatch)
    Rename,  // Name, the final rename of replaceFileAtomically and of a
             // profile write
    Delete,  // Kill, RmDir
};

// Times value for a fault that keeps failing until disarmed.
inline constexpr int32_t always = -1;

// After afterNCalls calls of op that go through, the following `times` calls
// raise errorNumber (53, 57, 61, 70, 75 ...).  Arming an op again replaces its
// earlier arming; other ops keep theirs.  errorNumber must be positive and
// afterNCalls not negative, else 5.
void arm(Op op, int32_t errorNumber, int32_t afterNCalls = 0, int32_t times = 1);
void disarm(Op op);
void disarm();

namespace detail {
extern bool anyArmed;
void fire(Op op);
}  // namespace detail

// Called by file layers before each operation of that kind.
inline void check(Op op) {
    if (detail::anyArmed) detail::fire(op);
}

}  // namespace rt::faults
