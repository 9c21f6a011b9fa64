// The output builder: a loaded record rebuilt from the data master's current
// value list as one line of the barcode-content file, in the output layout
// of its code.
#pragma once

#include <cstdint>
#include <string>

namespace Formato_Out {

using Str = std::u16string;

// The line of the record, of exactly its layout's length; n is 0 for "999"
// to "002" and the transferor's or property's number from 1 for "003" to
// "005".  The empty text when a run-time error interrupted the build.
Str strGenerar_Registro(const Str& p_strClave, int16_t p_intNum);

}  // namespace Formato_Out
