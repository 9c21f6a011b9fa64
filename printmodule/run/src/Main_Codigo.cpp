#include "Main_Codigo.h"

#include "FuncionesBasicas.h"
#include "Globals.h"
#include "clsControl.h"
#include "rt/app.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace Main_Codigo {

namespace {
Str numero(int64_t n) { return rt::fromUtf8(std::to_string(n)); }
}  // namespace

void Error_Ejecucion(const Str& p_strTitulo) {
    rt::resume([&] {
        const rt::ErrObject e = rt::Err();
        rt::Err().Clear();
        rt::resume([&] {
            ui::MsgBox(e.Description + u" (" + numero(e.Number) + u")", ui::vbInformation, p_strTitulo);
        });
        const rt::Ref<torvalen::clsControl>& control = torvalen::globals().gobjControl;
        if (control)
            control->booError_Logico(u"G3", p_strTitulo + u" (" + numero(e.Number) + u") " + e.Description);
    });
}

bool booBorrarFichero(const Str& p_strFichero) {
    try {
        rt::Kill(p_strFichero);
        return true;
    } catch (...) {
        // A file that is not there counts as deleted.
        return rt::catchCurrent().Number == 53;
    }
}

Str strResolverRuta(const Str& p_strFichero) {
    return rt::trapLeave<Str>(p_strFichero, [&] {
        if (FuncionesBasicas::booStrVacio(p_strFichero)) return p_strFichero;
        if (FuncionesBasicas::booExisteFile(p_strFichero) &&
            (rt::InStr(p_strFichero, u":") > 0 || rt::InStr(p_strFichero, u"\\") > 0))
            return p_strFichero;
        const Str carpeta = rt::App::Path();
        for (const Str& ruta : {carpeta + p_strFichero, FuncionesBasicas::strAddBS(carpeta) + p_strFichero}) {
            if (FuncionesBasicas::booExisteFile(ruta)) return ruta;
        }
        return p_strFichero;
    });
}

bool booAsegurarFichero(const Str& p_strFichero) {
    if (FuncionesBasicas::booExisteFile(p_strFichero)) return true;
    return rt::trapLeave(false, [&] {
        rt::FileGuard f = rt::FileGuard::open(p_strFichero, rt::OpenMode::Append);
        f.reset();
        return true;
    });
}

Str strQuitarDecimales(const Str& p_strNumero, int16_t p_intDecimales) {
    Str resultado;
    bool enDecimales = false;
    int32_t decimales = 0;
    for (size_t i = 0; i < p_strNumero.size(); ++i) {
        bool parar = false;
        const bool hecho = rt::resume([&] {
            const char16_t c = p_strNumero[i];
            if (c == u'.' || c == u',') {
                enDecimales = true;
                return;
            }
            resultado += c;
            if (enDecimales && ++decimales >= p_intDecimales) parar = true;
        });
        if (!hecho) {
            rt::resume([] { ui::MsgBox(rt::Err().Description, ui::vbInformation, u"Quitar decimales"); });
        }
        if (parar) break;
    }
    while (decimales < p_intDecimales) {
        resultado += u'0';
        ++decimales;
    }
    return resultado;
}

}  // namespace Main_Codigo
