// File-to-file compression and extraction through the compression library
// (svcOutside.h says where it is looked for).  Keeps no state.
#pragma once

#include <string>

#include "TORVALEN_SVC.h"

class clsCompresorPkware : public com::Implements<clsCompresorPkware, TORVALEN_SVC::_clsCompresorPkware> {
public:
    clsCompresorPkware() = default;

    // True when the library reports success; a missing library or export
    // shows its description in a box and answers false.
    bool bPKWExtract(const std::u16string& sSource, const std::u16string& sDestiny) override;
    // Compresses with a 4096-byte dictionary and ASCII literal coding.
    bool bPKWCompress(const std::u16string& sSource, const std::u16string& sDestiny) override;
};
