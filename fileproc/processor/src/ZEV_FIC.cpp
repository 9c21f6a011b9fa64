/*
 * Cuts a path after its last backslash: in "C:\a\b.txt" the search answers 5 and the text from 6
 * is kept.
 */
#include "recfmt/ZEV_FIC.h"

#include "rt/text.h"
#include "zev/ZEV_STR.h"

namespace ZEV_FIC {

std::u16string strExtraerNombreFichero(const std::u16string& p_strRuta) {
    std::u16string ruta = rt::Trim(p_strRuta);
    int32_t pos = ZEV_STR::strBurcarCaracterDesdeElFinal(ruta, u"\\");
    if (pos == 0) return ruta;
    if (pos == rt::Len(ruta)) return std::u16string();
    return rt::Trim(rt::Mid(ruta, pos + 1));
}

}  // namespace ZEV_FIC
