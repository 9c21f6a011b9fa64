/*
 * Searches a text backwards for one character, counting from 1 so that 0 can mean no match or a
 * trapped error.
 */
#include "zev/ZEV_STR.h"

#include "rt/error.h"
#include "ui/msgbox.h"

namespace ZEV_STR {

int32_t strBurcarCaracterDesdeElFinal(const std::u16string& p_strCadena,
                                      const std::u16string& p_strCaracter) {
    return rt::trapLeave<int32_t>(
        0,
        [&]() -> int32_t {
            if (p_strCaracter.empty()) return 0;
            const char16_t c = p_strCaracter.front();
            // i stays one above the index, so the unsigned counter ends at 0 without wrapping;
            // "a\b" matches at index 1 and returns 2.
            for (size_t i = p_strCadena.size(); i > 0; --i)
                if (p_strCadena[i - 1] == c) return static_cast<int32_t>(i);
            return 0;
        },
        [](const rt::ErrObject& e) {
            ui::MsgBox(e.Description, ui::vbInformation,
                       u"Funciones generales de cadenas de caracteres:strBurcarCaracterDesdeElFinal");
        });
}

}  // namespace ZEV_STR
