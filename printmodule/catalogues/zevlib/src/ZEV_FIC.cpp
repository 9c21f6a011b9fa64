/*
 * Takes the folder from a path and tests for folders, with run-time errors trapped into an empty
 * or false answer.
 */
#include "zev/ZEV_FIC.h"

#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "zev/ZEV_STR.h"

namespace ZEV_FIC {

std::u16string strExtraerRuta(const std::u16string& p_strRuta) {
    return rt::trapLeave<std::u16string>(
        {},
        [&]() -> std::u16string {
            const std::u16string ruta = rt::Trim(p_strRuta);
            const int32_t pos = ZEV_STR::strBurcarCaracterDesdeElFinal(ruta, u"\\");
            if (pos == 0) return {};
            // The 1-based position doubles as the length to keep: "C:\a\b.txt" gives 5, hence
            // "C:\a\".
            return rt::Trim(rt::Left(ruta, pos));
        },
        [](const rt::ErrObject& e) {
            ui::MsgBox(e.Description, ui::vbInformation,
                       u"Funciones generales de ficheros:strExtraerRuta");
        });
}

bool booEsDirectorio(const std::u16string& p_strRuta) {
    // Other attribute bits may be set too, hence the mask.
    return rt::trapLeave(false, [&] { return (rt::GetAttr(p_strRuta) & rt::vbDirectory) != 0; });
}

}  // namespace ZEV_FIC
