#include "Impresoras.h"

#if M817_PARAMS_PRINT
#include "print/printer.h"
#endif

namespace Impresoras {

#if M817_PARAMS_PRINT
std::vector<Str> nombres() {
    std::vector<Str> out;
    for (const auto& p : print::printers()) out.push_back(p->deviceName());
    return out;
}

Str actual() {
    const auto p = print::currentPrinter();
    return p ? p->deviceName() : Str();
}
#else
// Without the printer layer no printer is installed.
std::vector<Str> nombres() { return {}; }
Str actual() { return Str(); }
#endif

}  // namespace Impresoras
