// One page of a return from its layout table over its background, and the
// three blocks of a continuation page.
#include <cstdint>
#include <optional>
#include <string>

#include "FuncionesBasicas.h"
#include "Globals.h"
#include "Imprimir.h"
#include "Main_Codigo.h"
#include "clsImpresora.h"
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

template <class T>
T& exigir(const rt::Ref<T>& objeto) {
    if (!objeto) rt::raise(91);
    return *objeto;
}

clsImpresora& impresora() { return exigir(globals().gobjImpresora); }

print::Printer& impresoraActual() {
    print::PrinterRef printer = impresora().objPrinter();
    if (!printer) rt::raise(91);
    return *printer;
}

// One line of a layout table as its columns read.
struct Linea {
    int16_t contador = 0;
    int32_t x = 0;
    int32_t y = 0;
    Str atributo;
    Str alineacion;
    int16_t longitud = 0;
};

Linea leerLinea(const clsManejadorTxt& tabla) {
    Linea l;
    l.contador = rt::CInt(tabla.dblValor_Campo(u"F0_CON_VAL"));
    l.x = rt::CLng(tabla.dblValor_Campo(u"F0_POS_HOR"));
    l.y = rt::CLng(tabla.dblValor_Campo(u"F0_POS_VER"));
    l.atributo = tabla.strValor_Campo(u"F0_ATR_VIT");
    l.alineacion = tabla.strValor_Campo(u"F0_PAR_ALI");
    l.longitud = rt::CInt(tabla.dblValor_Campo(u"F0_PAR_LON"));
    return l;
}

// The item of the line; raises when the data items do not hold it.
clsDefinicionDato& datoDe(const Linea& l) {
    return exigir(exigir(globals().gobjMaestroDatos).objDato_Contador(l.contador));
}

void repintarVentana() {
    if (rt::Ref<clsControl> control = globals().gobjControl)
        if (rt::Ref<clsFormProceso> ventana = control->objVentana()) ventana->Actualizar();
}

// The height of row i below a block's first row; a place no position can
// hold is an overflow, as the runtime's own arithmetic would raise.
int32_t fila(int32_t y, int32_t i, int16_t salto) {
    return rt::CLng(static_cast<double>(y) + static_cast<double>(i) * salto);
}

// The text of a row: the sub-item aligned to the line's width.
void imprimirSubPartida(const clsDefinicionDato& dato, const Linea& l, int16_t subPartida, int32_t y) {
    impresora().Configurar();
    Imprimir_Texto(impresoraActual(), l.x, y, strAlinearTexto(dato.strValorSubPartida_Imp(subPartida), l.alineacion, l.longitud));
}

// The row step of a block, read from the layout table the first time a row
// needs it and kept for the rest of the block: the table is not read again
// for every row of every line.
class SaltoDeFila {
public:
    SaltoDeFila(const char16_t* primera, const char16_t* segunda) : m_primera(primera), m_segunda(segunda) {}
    int16_t operator()() {
        if (!m_salto) m_salto = intSalto(m_primera, m_segunda);
        return *m_salto;
    }

private:
    const char16_t* m_primera;
    const char16_t* m_segunda;
    std::optional<int16_t> m_salto;
};

// A block of a continuation page: every line of the table whose item has a
// value goes to the block's printer of lines; the first failure is reported
// and ends the block.
template <class Bloque>
void imprimirBloque(const char16_t* rutina, bool nuevaPagina, Bloque&& bloque) {
    if (nuevaPagina) {
        if (!rt::resume([] {
                repintarVentana();
                impresora().NuevaPagina();
                impresora().Configurar();
            })) {
            informar(rutina);
            return;
        }
        // A missing background is reported and the block still prints its
        // values on the page.
        if (!rt::resume([] { impresoraActual().paintPicture(print::LoadPicture(gstrFicheroWMF), 0, 0); }))
            informar(rutina);
    }
    rt::Ref<clsManejadorTxt> tabla;
    const bool hecho = rt::resume([&] {
        if (!nuevaPagina) repintarVentana();
        tabla = abrirTabla(gstrFicheroTAB);
        if (!tabla) return;
        while (tabla->LineaInput()) {
            const Linea l = leerLinea(*tabla);
            clsDefinicionDato& dato = datoDe(l);
            if (dato.booTieneValor()) bloque(dato, l);
        }
    });
    if (tabla) rt::resume([&] { tabla->Terminar(); });
    if (!hecho) informar(rutina);
}

}  // namespace

void Imprimir_Documento(bool p_booFondo) {
    auto paso = [](auto&& cuerpo) {
        if (!rt::resume(cuerpo)) informar(u"Imprimir_Documento");
    };
    if (p_booFondo) {
        paso([] {
            if (!gbooPrimeraPagina) impresora().NuevaPagina();
        });
        paso([] { impresora().Configurar(); });
        paso([] { impresoraActual().paintPicture(print::LoadPicture(gstrFicheroWMF), 0, 0); });
    }
    paso([] { impresora().Configurar(); });
    paso([] { Cargar_Pagina(impresoraActual()); });
}

void Cargar_Pagina(print::Printer& objPrinter) {
    rt::Ref<clsManejadorTxt> tabla;
    if (!rt::resume([&] { tabla = abrirTabla(gstrFicheroTAB); })) informar(u"Cargar_Pagina");
    if (!tabla) return;
    for (;;) {
        bool hayLinea = false;
        if (!rt::resume([&] {
                hayLinea = tabla->LineaInput();
                if (!hayLinea) return;
                const Linea l = leerLinea(*tabla);
                clsDefinicionDato& dato = datoDe(l);
                if (!dato.booTieneValor()) return;
                if (dato.booEsPDF()) {
                    // A barcode block: its image at its own size.
                    objPrinter.paintPicture(print::LoadPicture(dato.strValor()), l.x, l.y);
                    return;
                }
                const Str texto = l.atributo == u"T" ? dato.strValorSubPartida_Imp(0) : dato.strValor_Imp();
                Imprimir_Texto(objPrinter, l.x, l.y, strAlinearTexto(texto, l.alineacion, l.longitud));
            }))
            informar(u"Cargar_Pagina");
        if (!hayLinea) break;
    }
    rt::resume([&] { tabla->Terminar(); });
}

void Imprimir_Texto(print::Printer& objPrinter, int32_t p_lngX, int32_t p_lngY, const Str& p_strTexto) {
    if (!rt::resume([&] {
            objPrinter.currentX(p_lngX);
            objPrinter.currentY(p_lngY);
            objPrinter.print(p_strTexto);
        }))
        informar(u"Imprimir_Texto");
}

void Imprimir_Urbanas(bool p_booNuevaPagina, int16_t p_intPagina) {
    SaltoDeFila salto{u"1", u"2"};
    imprimirBloque(u"Imprimir_Urbanas", p_booNuevaPagina, [&](const clsDefinicionDato& dato, const Linea& l) {
        if (l.atributo == u"M" || l.atributo == u"C") {
            imprimirSubPartida(dato, l, 0, l.y);
        } else if (l.atributo == u"U" || l.atributo == u"1") {
            // Four properties a page, one a row.
            for (int16_t i = 0; i <= 3; ++i) {
                const int32_t y = fila(l.y, i, salto());
                imprimirSubPartida(dato, l, rt::CInt((p_intPagina - 1) * 4.0 + i), y);
            }
        }
    });
}

void Imprimir_Transmitentes(bool p_booNuevaPagina, int16_t p_intPagina) {
    SaltoDeFila salto{u"3", u"4"};
    imprimirBloque(u"Imprimir_Transmitentes", p_booNuevaPagina, [&](const clsDefinicionDato& dato, const Linea& l) {
        if (l.atributo == u"C") {
            imprimirSubPartida(dato, l, 0, l.y);
        } else if (l.atributo == u"T" || l.atributo == u"3") {
            // Three transferors a page; the first is on the form model's page.
            for (int16_t i = 1; i <= 3; ++i) {
                const int32_t y = fila(l.y, i - 1, salto());
                imprimirSubPartida(dato, l, rt::CInt((p_intPagina - 1) * 3.0 + i), y);
            }
        }
    });
}

void Imprimir_Rusticas(bool p_booNuevaPagina, int16_t p_intPagina) {
    imprimirBloque(u"Imprimir_Rusticas", p_booNuevaPagina, [&](const clsDefinicionDato& dato, const Linea& l) {
        if (l.atributo == u"C" || l.atributo == u"N") {
            imprimirSubPartida(dato, l, 0, l.y);
        } else if (l.atributo == u"R") {
            // One rustic property a page.
            imprimirSubPartida(dato, l, rt::CInt(p_intPagina - 1.0), l.y);
        }
    });
}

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
