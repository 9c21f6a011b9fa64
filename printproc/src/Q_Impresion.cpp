/*
 * Lays text out to a fixed width, sets up the printer, loads pictures and runs printing steps that
 * may fail. The justifiers share one contract, and strAlinear picks among them by code. The
 * printer and picture helpers raise on failure; paso is the wrapper that turns such an error into
 * a box and a false result, so that a page goes on printing.
 */
#include "Q_Impresion.h"

#include <filesystem>

#include "rt/number.h"
#include "rt/path.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace Q_Impresion {

namespace {
int32_t largo(const Str& s) { return rt::Len(s); }
}  // namespace

Str strDerecha(const Str& texto, int16_t n) {
    if (n < 0) return texto;
    if (largo(texto) >= n) return rt::Right(texto, n);
    return rt::Space(n - largo(texto)) + texto;
}

Str strIzquierda(const Str& texto, int16_t n) {
    if (n < 0) return texto;
    if (largo(texto) >= n) return rt::Left(texto, n);
    return texto + rt::Space(n - largo(texto));
}

Str strCentrar(const Str& texto, int16_t n) {
    if (n < 0) return texto;
    if (largo(texto) >= n) return rt::Left(texto, n);
    const int32_t hueco = n - largo(texto);
    // For "AB" in 5 the gap is 3: 1.5 rounds to 2 spaces after the text, leaving 1 before it. A
    // gap of 5 gives 2.5, so 2 after and 3 before.
    const int32_t b = rt::CLng(hueco / 2.0);
    return rt::Space(hueco - b) + texto + rt::Space(b);
}

Str strAlinear(const Str& codigo, const Str& texto, int16_t n) {
    const Str c = rt::UCase(rt::Trim(codigo));
    if (c == u"D") return strDerecha(texto, n);
    if (c == u"C") return strCentrar(texto, n);
    if (c == u"I") return strIzquierda(texto, n);
    return Str();
}

void PrepararImpresora(print::Printer& p) {
    p.scaleMode(print::vbTwips);
    p.fontTransparent(true);
    p.fontBold(false);
    p.backgroundMode(print::TRANSPARENT);
}

print::PrinterRef impresora() {
    auto p = print::currentPrinter();
    if (!p) rt::raise(482);
    return p;
}

print::Picture cargarImagen(const Str& ruta) {
    const std::string host = rt::resolvePath(ruta);
    std::error_code ec;
    const auto estado = std::filesystem::status(host, ec);
    // A path whose status cannot be read ends in the same 53 as a missing one, because the
    // error_code form of status reports the trouble in ec.
    if (host.empty() || ec || !std::filesystem::exists(estado)) rt::raise(53);
    if (!std::filesystem::is_regular_file(estado)) rt::raise(75);
    return print::Picture::loadHost(host);
}

void cajaError(const Str& titulo, const Str& sufijo) {
    ui::MsgBox(rt::Err().Description + sufijo, ui::vbInformation, titulo);
}

bool paso(const Str& titulo, const std::function<void()>& cuerpo) {
    try {
        cuerpo();
        return true;
    } catch (...) {
        rt::catchCurrent();
        // Showing the box can itself fail; that second error is swallowed so that the caller still
        // gets false.
        try {
            cajaError(titulo);
        } catch (...) {
            rt::catchCurrent();
        }
        return false;
    }
}

}  // namespace Q_Impresion
