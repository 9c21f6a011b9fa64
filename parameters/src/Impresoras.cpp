/*
 * Reduces printer objects to their device names, so callers can list and compare plain text; no
 * current printer gives "".
 */
#include "Impresoras.h"

#include "print/printer.h"

namespace Impresoras {

std::vector<Str> nombres() {
    std::vector<Str> out;
    for (const auto& p : print::printers()) out.push_back(p->deviceName());
    return out;
}

Str actual() {
    const auto p = print::currentPrinter();
    return p ? p->deviceName() : Str();
}

}  // namespace Impresoras
