// String functions of the ZEV_STR module, built into the print module and the
// file processor.
#pragma once

#include <cstdint>
#include <string>

namespace ZEV_STR {

// 1-based position of the last occurrence in p_strCadena of the first
// character of p_strCaracter, compared with case; 0 when it does not occur or
// when p_strCaracter is empty.
int32_t strBurcarCaracterDesdeElFinal(const std::u16string& p_strCadena,
                                      const std::u16string& p_strCaracter);

}  // namespace ZEV_STR
