// The file-name part of a path, as the file processor names what it stores.
// (The folder part and the join live in the shared path libraries.)
#pragma once

#include <string>

namespace ZEV_FIC {

// The trimmed path after its last backslash, trimmed; the path itself when it
// holds none; the empty text when it ends with one.  Only "\" separates.
std::u16string strExtraerNombreFichero(const std::u16string& p_strRuta);

}  // namespace ZEV_FIC
