/*
 * Prints a whole page: first the background picture and the draft watermark, then the fields on
 * top, in the order they were added. Normal and listing pages first decide whether there is
 * anything worth printing, while annex and test pages print without that check. Most steps run
 * inside paso, so a failure shows a box and the rest of the page follows. Procesador must be set
 * before printing, since it supplies the paths and records each output. Normal and annex pages end
 * their printer page here; listing and test pages leave that to the caller.
 */
#include "clsPagina.h"

#include <algorithm>

#include "ClsProcesadorImpresion.h"
#include "Q_Impresion.h"
#include "comun.h"
#include "print/printer.h"
#include "rt/text.h"

using Q_Impresion::paso;
using Str = std::u16string;

namespace {
const Str kLeyendaBorrador = u"Ejemplar no válido para su presentación.";
// Each pair is x, then y, as paintPicture takes them.
constexpr int32_t kPosicionesBorrador[4][2] = {{0, 0}, {4000, 2000}, {4000, 7000}, {4000, 12000}};
}  // namespace

void clsPagina::AsignarPropiedades(const Col& p_Datos) {
    // One step covers all the values, unlike in the field's own version: the first that fails
    // leaves itself and those after it as they were.
    paso(u"Asignar Propiedades", [&] {
        const rt::Collection& d = comun::coleccion(p_Datos);
        auto texto = [&](int32_t n) { return rt::Trim(d.Item(n).toStr()); };
        strCodigo = rt::UCase(texto(2));
        strDescripcion = texto(3);
        strFichero = rt::UCase(texto(4));
        booVital = rt::UCase(texto(5)) == u"S";
        strTag = rt::UCase(texto(6));
    });
}

void clsPagina::AgregarCampo(const rt::Ref<clsCampoImpresion>& p_Campo) {
    // Without this link ImprimirTexto returns without printing. It is a plain pointer, so a field
    // must not be printed after its page is gone.
    p_Campo->Pagina = this;
    Campos.push_back(p_Campo);
}

Str clsPagina::strPropiedadesGrid() const {
    return strCodigo + u"\t" + strDescripcion + u"\t" + strFichero + u"\t" + (booVital ? u"S" : u"N") + u"\t" +
           strTag;
}

Str clsPagina::strPropiedadesCampos(int32_t p_lngNum) const {
    if (p_lngNum < 1 || p_lngNum > static_cast<int32_t>(Campos.size())) rt::raise(9);
    return Campos[static_cast<size_t>(p_lngNum - 1)]->strPropiedadesGrid();
}

Str clsPagina::strFicheroPreImpreso() const { return Procesador->strRutaArchivo() + u"\\" + strFichero; }

bool clsPagina::algunVitalConValor(const Col& p_Datos) {
    // A value that cannot be read comes back as "" after its box and so counts as absent. The trim
    // matters because justification pads an empty value with spaces.
    for (const auto& campo : Campos)
        if (campo->booVital && !rt::Trim(campo->strValor(p_Datos)).empty()) return true;
    return false;
}

void clsPagina::ImprimirPag(const Col& p_Datos, bool p_booImprimirSiempre) {
    bool imprimir = false;
    // The fields are consulted only when neither flag already decides, which also avoids their
    // boxes. If the check fails, imprimir stays false and the page is left out.
    paso(u"Imprimir Pagina", [&] { imprimir = p_booImprimirSiempre || booVital || algunVitalConValor(p_Datos); });
    if (imprimir) ImprimirContenido(p_Datos);
}

void clsPagina::ImprimirContenido(const Col& p_Datos) {
    paso(u"Imprimir Página", [&] { ImprimirPreImpreso(); });
    for (const auto& campo : Campos) paso(u"Imprimir Página", [&] { campo->ImprimirCampo(p_Datos); });
    Procesador->NuevaPagina();
}

void clsPagina::ImprimirListado(const Col& p_Datos, const Col& p_DatosList, int32_t p_lngMax) {
    bool imprimir = false;
    // When this stays false, no row is taken from p_DatosList.
    paso(u"Imprimir listado", [&] { imprimir = booVital || algunVitalConValor(p_Datos); });
    if (imprimir) ImprimirContenidoListado(p_Datos, p_DatosList, p_lngMax);
}

void clsPagina::ImprimirContenidoListado(const Col& p_Datos, const Col& p_DatosList, int32_t p_lngMax) {
    const Str titulo = u"Imprimir Página Listado";
    paso(titulo, [&] { ImprimirPreImpreso(); });
    for (const auto& campo : Campos)
        if (!campo->booTabla) paso(titulo, [&] { campo->ImprimirCampo(p_Datos); });
    paso(titulo, [&] {
        rt::Collection& filas = comun::coleccion(p_DatosList);
        // Fixed before any row is removed. With p_lngMax 10 and 25 rows, this call prints 10 and
        // leaves 15 for the next pages; a limit of 0 or less prints none.
        const int32_t n = std::min(p_lngMax, filas.Count());
        for (int32_t i = 1; i <= n && filas.Count() > 0; ++i) {
            // A row is consumed whatever happens to it, so that a bad row
            // cannot keep the listing from ending.
            paso(titulo, [&] {
                // The row to print is always the first, since the earlier ones are gone; i only
                // gives its height on the page.
                const Col fila = filas.Item(1).objectAs<rt::Collection>();
                for (const auto& campo : Campos)
                    if (campo->booTabla) campo->ImprimirCampoListado(fila, i);
            });
            filas.Remove(1);
        }
    });
}

void clsPagina::ImprimirAnexo(const Col& p_Datos) {
    paso(u"Imprimir Anexo", [&] { ImprimirPreImpreso(); });
    paso(u"Imprimir Anexo", [&] {
        rt::Collection& items = comun::coleccion(p_Datos);
        while (items.Count() > 0) {
            paso(u"Imprimir Anexo", [&] {
                auto campo = rt::Ref<clsCampoImpresion>(new clsCampoImpresion());
                campo->Pagina = this;
                // An empty type sends the item's value to the text branch of ImprimirTexto. The
                // field is temporary and never joins Campos.
                campo->strTipo.clear();
                campo->ImprimirAnexo(items.Item(1).objectAs<rt::Collection>());
            });
            // Outside the inner step, so an item that fails is removed as well and the loop can
            // end.
            items.Remove(1);
        }
    });
    Procesador->NuevaPagina();
}

void clsPagina::ImprimirPaginaPrueba() {
    ImprimirPreImpreso();
    for (const auto& campo : Campos) campo->ImprimirCampoPrueba();
}

void clsPagina::ImprimirPreImpreso() {
    paso(u"Imprimir Preimpreso", [&] {
        // Loading comes first: if the file is missing, the page is not marked as having output,
        // and the watermark is still tried after the box.
        const print::Picture fondo = Q_Impresion::cargarImagen(strFicheroPreImpreso());
        auto p = Q_Impresion::impresora();
        Procesador->antesDeSalida(*p);
        p->paintPicture(fondo, 0, 0);
        Procesador->despuesDeSalida();
    });
    ImprimirBorrador();
}

void clsPagina::ImprimirBorrador() {
    const Str ruta = Procesador->strBorradorWMF();
    if (rt::Trim(ruta).empty()) return;
    print::PrinterRef p;
    if (!rt::resume([&] { p = Q_Impresion::impresora(); })) return;
    rt::resume([&] {
        const print::Picture marca = Q_Impresion::cargarImagen(ruta);
        for (const auto& pos : kPosicionesBorrador)
            rt::resume([&] {
                Procesador->antesDeSalida(*p);
                // vbSrcAnd combines the mark with what is already on the page, so its white areas
                // do not cover the background.
                p->paintPicture(marca, pos[0], pos[1], print::vbSrcAnd);
                Procesador->despuesDeSalida();
            });
    });
    // The legend is a step of its own and prints at the top left corner even when the watermark
    // picture could not be loaded.
    rt::resume([&] {
        p->currentX(0);
        p->currentY(0);
        Procesador->antesDeSalida(*p);
        p->print(kLeyendaBorrador);
        Procesador->despuesDeSalida();
    });
}
