// The installed printers as the manager and its dialog see them.
#pragma once

#include <string>
#include <vector>

namespace Impresoras {

using Str = std::u16string;

// Device names of the installed printers, in the platform's order.
std::vector<Str> nombres();
// Device name of the current printer; "" when none is installed.
Str actual();

}  // namespace Impresoras
