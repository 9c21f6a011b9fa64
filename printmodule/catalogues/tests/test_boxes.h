// Records every message box a test causes.
#pragma once

#include "testsupport/boxes.h"
#include "valfaults.h"

using BoxRecorder = testsupport::RecordedBoxes;

// Records the boxes of a validator's test and disarms its fault points at
// the end.
class Grabadora : public testsupport::RecordedBoxes {
public:
    Grabadora() = default;
    ~Grabadora() { valcore::faults::disarm(); }
    Grabadora(const Grabadora&) = delete;
    Grabadora& operator=(const Grabadora&) = delete;
};
