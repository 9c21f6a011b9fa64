// The system's temporary folder and new, empty, uniquely named files in it.
// Keeps no state; a file it creates belongs to the caller.
#pragma once

#include <string>

#include "TORVALEN_SVC.h"

class clsFicTemporal : public com::Implements<clsFicTemporal, TORVALEN_SVC::_clsFicTemporal> {
public:
    clsFicTemporal() = default;

    // The folder with its trailing backslash; "" on failure.
    std::u16string strGetTempPath() override;
    // Full path of a new empty file "VDMxxxx.TMP" in that folder; "" on failure.
    std::u16string strCrear() override;
};
