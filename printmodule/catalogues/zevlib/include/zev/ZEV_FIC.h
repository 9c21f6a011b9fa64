// Path functions of the ZEV_FIC module, built into the print module and the
// file processor.  (The path join of the same module lives in the services
// library; the two sets share the namespace, not a header.)
#pragma once

#include <string>

namespace ZEV_FIC {

// The folder part of a path, trimmed, up to and including its last backslash
// (only "\" separates); the empty text when it holds none.
std::u16string strExtraerRuta(const std::u16string& p_strRuta);

// The path exists and is a folder.  Any failure answers false, silently.
bool booEsDirectorio(const std::u16string& p_strRuta);

}  // namespace ZEV_FIC
