#include "ZEV_FIC.h"

#include "rt/error.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace ZEV_FIC {

std::u16string strComponerRuta(const std::u16string& p_strRuta, const std::u16string& p_strFichero) {
    // A failing statement shows its error and the next one follows, so the
    // result is built from the statements that went through.
    auto step = [](auto&& body) {
        if (!rt::resume(body)) {
            const std::u16string description = rt::Err().Description;
            rt::resume([&] {
                ui::MsgBox(description, ui::vbInformation,
                           u"Funciones generales de ficheros:strComponerRuta");
            });
        }
    };
    std::u16string ruta, fichero, resultado;
    step([&] { ruta = rt::Trim(p_strRuta); });
    step([&] { fichero = rt::Trim(p_strFichero); });
    if (ruta.empty()) {
        step([&] { resultado = fichero; });
        return resultado;
    }
    step([&] {
        if (rt::Right(ruta, 1) != u"\\") ruta += u'\\';
    });
    step([&] {
        if (!fichero.empty() && rt::Left(fichero, 1) == u"\\") {
            fichero[0] = u' ';
            fichero = rt::Trim(fichero);
        }
    });
    step([&] { resultado = ruta + fichero; });
    return resultado;
}

}  // namespace ZEV_FIC
