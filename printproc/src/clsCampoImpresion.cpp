/*
 * Turns one field definition into output at a place on the page. A value comes from the caller's
 * data, an annex item or a generated test text, is justified to the field's width, and ends in
 * ImprimirTexto, which sets the font again for each text and draws either a picture or characters.
 * The printer settings are read from the processor through the owning page, so a field must be
 * linked to its page before it prints. Value and printing errors are mostly shown or skipped here,
 * so that one field does not stop the others.
 */
#include "clsCampoImpresion.h"

#include "ClsProcesadorImpresion.h"
#include "Q_Impresion.h"
#include "clsPagina.h"
#include "comun.h"
#include "print/printer.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

using Q_Impresion::cajaError;
using Q_Impresion::paso;
using Str = std::u16string;

namespace {
constexpr int32_t kAltoFila = 200;
}  // namespace

void clsCampoImpresion::AsignarPropiedades(const Col& p_Datos) {
    const rt::Collection& d = comun::coleccion(p_Datos);
    // Each value alone: one that cannot be taken leaves the member as it was.
    auto texto = [&](int32_t n) { return rt::UCase(rt::Trim(d.Item(n).toStr())); };
    auto propiedad = [&](auto&& cuerpo) { paso(u"Asignar Propiedades", cuerpo); };
    propiedad([&] { strPagina = texto(2); });
    // A field without its place or its data key cannot print where it
    // belongs: the record is refused rather than printed at 0.
    lngPx = comun::entero(d.Item(4).toStr());
    // The record holds y in field 3 and x in field 4, the reverse of the member order.
    lngPy = comun::entero(d.Item(3).toStr());
    propiedad([&] { lngLongitud = comun::entero(d.Item(14).toStr()); });
    propiedad([&] { strAlineacion = texto(10); });
    propiedad([&] { strObjeto = texto(12); });
    propiedad([&] { strPropiedad = texto(13); });
    propiedad([&] { strTag = texto(7); });
    lngContador = comun::entero(d.Item(6).toStr());
    propiedad([&] { strDescripcion = rt::Trim(d.Item(15).toStr()); });
    propiedad([&] { booVital = texto(11) == u"S"; });
    propiedad([&] { booTabla = texto(16) == u"S"; });
    // An unknown code only shows a box, quoting the text as written in the file; strTipo keeps
    // what it had, which is "TXT" in a new field.
    propiedad([&] {
        const Str escrito = d.Item(9).toStr();
        const Str codigo = rt::UCase(rt::Trim(escrito));
        if (codigo == u"T") strTipo = u"TXT";
        else if (codigo == u"N") strTipo = u"NUM";
        else if (codigo == u"I") strTipo = u"IMP";
        else if (codigo == u"B") strTipo = u"BMP";
        else ui::MsgBox(u"El fichero tiene un campo de tipo no tratable '" + escrito + u"'", ui::vbOKOnly);
    });
}

Str clsCampoImpresion::strPropiedadesGrid() const {
    return strDescripcion + u"\t" + comun::decimal(lngPx) + u"\t" + comun::decimal(lngPy) + u"\t" +
           comun::decimal(lngContador) + u"\t" + (booVital ? u"S" : u"N");
}

Str clsCampoImpresion::textoContador() const { return u" Contador '" + comun::decimal(lngContador) + u"'"; }

Str clsCampoImpresion::strValor(const Col& p_Datos) {
    try {
        Str valor = comun::coleccion(p_Datos).Item(u"K_" + comun::decimal(lngContador)).toStr();
        // A picture field's value is a file path, so it must not be padded or cut to the field's
        // width.
        if (strTipo == u"BMP") return valor;
        const Str alineacion = rt::UCase(rt::Trim(strAlineacion));
        // Checked before strAlinear, which answers "" for other codes: a field without a known
        // alignment prints its value whole, ignoring lngLongitud.
        if (alineacion != u"D" && alineacion != u"C" && alineacion != u"I") return valor;
        return Q_Impresion::strAlinear(alineacion, valor, comun::entero16(lngLongitud));
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] { cajaError(u"Valor Campo", textoContador()); });
        return Str();
    }
}

void clsCampoImpresion::ImprimirCampo(const Col& p_Datos) {
    // Taken outside the try because strValor shows its own box and answers "", which ImprimirTexto
    // skips; a bad value thus gives one box and not two.
    const Str valor = strValor(p_Datos);
    try {
        ImprimirEnPosicion(valor);
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] { cajaError(u"Imprimir Campo", textoContador()); });
    }
}

void clsCampoImpresion::ImprimirCampoListado(const Col& p_Datos, int32_t p_lngFila) {
    const Str valor = strValor(p_Datos);
    try {
        ImprimirEnFila(valor, p_lngFila);
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] { cajaError(u"Imprimir Campo", textoContador()); });
    }
}

void clsCampoImpresion::ImprimirAnexo(const Col& p_Datos) {
    // Each item is read key by key into this field's own members, so the field serves for a single
    // item. A key that fails shows its box and leaves the member as it was. In a new field a
    // missing K_ALIN makes strAlinear answer "", and a missing K_LON means a width of 0; either
    // way no text is printed.
    auto valor = [&](const char16_t* clave) { return comun::coleccion(p_Datos).Item(clave); };
    paso(u"Imprimir Anexo", [&] { lngPx = valor(u"K_PX").toLong(); });
    paso(u"Imprimir Anexo", [&] { lngPy = valor(u"K_PY").toLong(); });
    paso(u"Imprimir Anexo", [&] { strAlineacion = valor(u"K_ALIN").toStr(); });
    paso(u"Imprimir Anexo", [&] { lngLongitud = valor(u"K_LON").toLong(); });
    Str texto;
    paso(u"Imprimir Anexo", [&] { texto = valor(u"K_VALOR").toStr(); });
    Str alineado;
    paso(u"Alinear", [&] { alineado = Q_Impresion::strAlinear(strAlineacion, texto, comun::entero16(lngLongitud)); });
    // A printing failure is passed over without a box here, unlike in ImprimirCampo.
    rt::resume([&] { ImprimirEnPosicion(alineado); });
}

void clsCampoImpresion::ImprimirCampoPrueba() {
    const Str valor = StrDatoPrueba();
    rt::resume([&] { ImprimirEnPosicion(valor); });
}

Str clsCampoImpresion::StrDatoPrueba() {
    try {
        if (lngLongitud < 0) rt::raise(5);
        // A width is a 16-bit count wherever a value is laid out; past it,
        // an overflow rather than gigabytes of test text.
        const int16_t ancho = comun::entero16(lngLongitud);
        const Str s = comun::decimal(lngContador);
        const int32_t n = rt::Len(s);
        // The counter identifies the field on the test page and X marks its width: counter 12
        // gives "12XXX" for length 5, "12" for length 2 and "X" for length 1, where the number
        // does not fit.
        if (n == ancho) return s;
        if (n > ancho) return rt::String(ancho, u'X');
        return s + rt::String(ancho - n, u'X');
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] { cajaError(u"Valor Prueba"); });
        return Str();
    }
}

void clsCampoImpresion::ImprimirEnPosicion(const Str& texto) { ImprimirTexto(texto, lngPx, lngPy); }

void clsCampoImpresion::ImprimirEnFila(const Str& texto, int32_t fila) {
    // Rows count from 1, so the first prints at lngPy itself: with lngPy 3000, row 3 falls at 3000
    // + 600 - 200 = 3400. The sum is made in 64 bits so that it cannot overflow before entero32
    // narrows it.
    const int64_t y = int64_t{lngPy} + int64_t{fila} * kAltoFila - kAltoFila;
    ImprimirTexto(texto, lngPx, comun::entero32(y));
}

// Places the text so that its line's bottom lies 171 twips below y, whatever
// the font size: the height of "[" is the height of the line.  Every step
// that fails is skipped, except a picture that cannot be drawn, which is the
// field's failure.
void clsCampoImpresion::ImprimirTexto(const Str& texto, int32_t x, int32_t y) {
    // Blank text returns before any output is recorded, so a page of blank fields still counts as
    // empty for NuevaPagina.
    if (rt::Trim(texto).empty()) return;
    if (!Pagina || !Pagina->Procesador) return;
    ClsProcesadorImpresion& proc = *Pagina->Procesador;
    print::PrinterRef p;
    if (!rt::resume([&] { p = Q_Impresion::impresora(); })) return;
    const Str pedido = proc.strTipoLetra();
    rt::resume([&] { p->fontTransparent(true); });
    rt::resume([&] { p->fontBold(false); });
    rt::resume([&] { p->backgroundMode(print::TRANSPARENT); });
    rt::resume([&] { p->fontSize(proc.dblTamañoLetra()); });
    rt::resume([&] { p->fontName(pedido); });
    // The name is read back because the printer may have put another font in place of the one
    // asked for. A name that merely begins with the request is accepted, in any case; otherwise
    // COURIER is used.
    rt::resume([&] {
        const Str leido = rt::UCase(rt::Trim(p->fontName()));
        const Str buscado = rt::UCase(rt::Trim(pedido));
        if (leido.compare(0, buscado.size(), buscado) != 0) {
            rt::resume([&] { p->fontSize(proc.dblTamañoLetra()); });
            p->fontName(u"COURIER");
        }
    });
    double h = 0;
    // Measured only after the font is settled, since the height depends on it. If measuring fails,
    // h stays 0 and the text starts at y + 171.
    rt::resume([&] { h = p->textHeight(u"["); });
    rt::resume([&] { p->currentX(x); });
    // With y 1000 and h 181 the text starts at 1000 + 10 - 20 = 990 and its line ends at 1171.
    rt::resume([&] { p->currentY(static_cast<double>(y) + 10 + rt::CLng(161 - h)); });
    if (strTipo == u"BMP") {
        // Loaded before antesDeSalida, so a missing picture raises to the caller before the page
        // is marked as holding output.
        const print::Picture imagen = Q_Impresion::cargarImagen(rt::Trim(texto));
        proc.antesDeSalida(*p);
        p->paintPicture(imagen, p->currentX(), p->currentY());
        proc.despuesDeSalida();
        return;
    }
    rt::resume([&] {
        proc.antesDeSalida(*p);
        p->print(texto);
        proc.despuesDeSalida();
    });
}
