// One key of an INI file read with a default, and one key written, over the
// platform's profile functions.  The custom formats keep their files only
// through these two (a save gathers its writes in a win::ProfileBatch).
#pragma once

#include <string>

namespace ZEV_FINI {

// The key's value, trimmed, at most its first 255 characters; the default
// when the file, the section or the key is missing; the empty text for a key
// present with an empty value (the default is not used then).  A failure
// shows its description in an untitled box and answers what was read.
std::u16string strLeerValorINI(const std::u16string& p_strFichero, const std::u16string& p_strSeccion,
                               const std::u16string& p_strClave, const std::u16string& p_strDefecto);

// Writes the key, making the file and the section when missing.  Answers
// whether the platform took the write (callers that only write may ignore
// it); a failure shows its description in an untitled box.
bool EscribirValorINI(const std::u16string& p_strFichero, const std::u16string& p_strSeccion,
                      const std::u16string& p_strClave, const std::u16string& p_strValor);

}  // namespace ZEV_FINI
