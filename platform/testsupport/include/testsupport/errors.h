// Run-time errors as the tests see them.
#pragma once

#include "rt/error.h"

namespace testsupport {

// The runtime's error number that a call raises, 0 when it raises none.
template <class F>
int errorOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testsupport
