// One page of a return from its layout table over its background, and the
// three blocks of a continuation page.
#include <cstdint>
#include <string>

#include "FuncionesBasicas.h"
#include "Globals.h"
#include "Imprimir.h"
#include "Main_Codigo.h"
#include "clsManejadorTxt.h"
#include "rt/error.h"
#include "rt/number.h"

namespace torvalen {

namespace {

using Str = std::u16string;

constexpr const char16_t* kEtiqueta = u"[IMPGEN10]";

void informar(const char16_t* rutina) { Main_Codigo::Error_Ejecucion(Str(kEtiqueta) + rutina); }

// A layout table opened with its separator; none when it cannot be read.
rt::Ref<clsManejadorTxt> abrirTabla(const Str& fichero) {
    auto tabla = rt::makeRef<clsManejadorTxt>();
    if (!tabla->booIniciar(fichero, Str(u"@"))) return {};
    return tabla;
}

}  // namespace

Str strAlinearTexto(const Str& p_strTexto, const Str& p_strAlineacion, int16_t p_intLongitud) {
    if (p_strAlineacion == u"I") return FuncionesBasicas::strAlinCadenaIzq(p_strTexto, p_intLongitud, u" ");
    if (p_strAlineacion == u"C") return FuncionesBasicas::strAlinCadenaCen(p_strTexto, p_intLongitud, u" ");
    if (p_strAlineacion == u"D") return FuncionesBasicas::strAlinCadenaDer(p_strTexto, p_intLongitud, u" ");
    return p_strTexto;
}

int16_t intSalto(const Str& p_strAtributo1, const Str& p_strAtributo2) {
    int32_t y1 = 0;
    int32_t y2 = 0;
    int16_t salto = 0;
    rt::Ref<clsManejadorTxt> tabla;
    const bool hecho = rt::resume([&] {
        tabla = abrirTabla(globals().gstrDirImp + u"DEF817" + u"02" + u".TAB");
        if (!tabla) return;
        while (tabla->LineaInput()) {
            const Str atributo = tabla->strValor_Campo(u"F0_ATR_VIT");
            if (atributo == p_strAtributo1) y1 = rt::CLng(tabla->dblValor_Campo(u"F0_POS_VER"));
            if (atributo == p_strAtributo2) y2 = rt::CLng(tabla->dblValor_Campo(u"F0_POS_VER"));
            if (y1 != 0 && y2 != 0) {
                salto = rt::CInt(static_cast<double>(y2) - static_cast<double>(y1));
                break;
            }
        }
    });
    if (tabla) rt::resume([&] { tabla->Terminar(); });
    if (!hecho) informar(u"intSalto");
    return salto;
}

}  // namespace torvalen
