// The print job of a return: which page is printed when, with which value
// list and with which copy caption.
#include <algorithm>
#include <cstdint>
#include <string>

#include "Globals.h"
#include "Imprimir.h"
#include "Main_Codigo.h"
#include "rt/error.h"

namespace torvalen {

bool gbooPrimeraPagina = true;
std::u16string gstrFicheroWMF;
std::u16string gstrFicheroTAB;
int16_t gintPaginasUrbanas = 0;
int16_t gintPaginasRusticas = 0;
int16_t gintPaginasTransmitentes = 0;
int16_t gintContadorEjemplares = 0;

namespace {

using Str = std::u16string;

constexpr const char16_t* kEtiqueta = u"[PRODAT10]";

void informar(const char16_t* rutina) { Main_Codigo::Error_Ejecucion(Str(kEtiqueta) + rutina); }

template <class T>
T& exigir(const rt::Ref<T>& objeto) {
    if (!objeto) rt::raise(91);
    return *objeto;
}

// n / d rounded up, for n > 0.
int16_t redondeoArriba(int32_t n, int32_t d) { return n <= 0 ? int16_t{0} : static_cast<int16_t>((n + d - 1) / d); }

}  // namespace

int16_t intPaginasContinuacion(const rt::Ref<clsGrupo817>& objModelo) {
    gintPaginasUrbanas = 0;
    gintPaginasRusticas = 0;
    gintPaginasTransmitentes = 0;
    // Four urban properties a page.
    if (!rt::resume([&] { gintPaginasUrbanas = redondeoArriba(exigir(objModelo).intNumUrbanos(), 4); }))
        informar(u"intPaginasContinuacion");
    // One rustic property a page.
    if (!rt::resume([&] { gintPaginasRusticas = std::max<int16_t>(exigir(objModelo).intNumRusticos(), 0); }))
        informar(u"intPaginasContinuacion");
    // Three transferors a page; the first is on the form model's own page.
    if (!rt::resume([&] {
            gintPaginasTransmitentes = redondeoArriba(int32_t{exigir(objModelo).intNumTransmitentes()} - 1, 3);
        }))
        informar(u"intPaginasContinuacion");
    return std::max({gintPaginasUrbanas, gintPaginasRusticas, gintPaginasTransmitentes});
}

}  // namespace torvalen
