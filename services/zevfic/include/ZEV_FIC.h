// The path join of the ZEV_FIC module, built into every library that joins a
// folder and a file name this way.
#pragma once

#include <string>

namespace ZEV_FIC {

// The folder and the name, each trimmed of blanks, joined by one backslash:
// a backslash is added to the folder when it has none at its end, and one
// leading backslash of the name goes (with the blanks after it).  An empty
// folder gives the trimmed name alone.
std::u16string strComponerRuta(const std::u16string& p_strRuta, const std::u16string& p_strFichero);

}  // namespace ZEV_FIC
