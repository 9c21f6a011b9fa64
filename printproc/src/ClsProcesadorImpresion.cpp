/*
 * Loads page and field definitions from a text file and prints them on the current printer with
 * the caller's data. booCargar fills colPaginas_, keyed by page code, and must come before
 * printing; each printing member looks up its page there and leaves the drawing to clsPagina.
 * Pages gather in one print job until FinalizarDocumento ends it, while the test print sets up the
 * printer and closes its own. booPaginaConSalida_ tells whether the sheet in hand needs ejecting.
 * Failures end in a box or are swallowed, so callers go by return values.
 */
#include "ClsProcesadorImpresion.h"

#include <utility>

#include "Q_Impresion.h"
#include "comun.h"
#include "rt/app.h"
#include "rt/file.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"

using Q_Impresion::cajaError;
using Q_Impresion::paso;
using Str = std::u16string;

namespace {
constexpr double kTamañoPorDefecto = 8;
const Str kTituloCarga = u"Carga del procesador de impresión";
const Str kTituloDocumento = u"Imprimir Documento";
}  // namespace

// The usual line splitter; the other constructor takes any. An empty one is accepted there and
// shows up only when booCargar reads its first line.
ClsProcesadorImpresion::ClsProcesadorImpresion() : ClsProcesadorImpresion(divisorProcesadorFicheros()) {}

ClsProcesadorImpresion::ClsProcesadorImpresion(Divisor divisor)
    : colPaginas_(rt::Ref<rt::Collection>(new rt::Collection())), divisor_(std::move(divisor)) {}

// ---- Settings ----------------------------------------------------------------

void ClsProcesadorImpresion::strImpresora(const Str& value) { strImpresora_ = rt::Trim(value); }

void ClsProcesadorImpresion::TipoLetra(const Str& value) { strTipoLetra_ = rt::Trim(value); }

// The fallback is given on reading and never stored, so a name of blanks, trimmed to nothing, also
// reads as COURIER.
Str ClsProcesadorImpresion::strTipoLetra() const { return strTipoLetra_.empty() ? Str(u"COURIER") : strTipoLetra_; }

void ClsProcesadorImpresion::TamañoLetra(const Str& value) {
    // No size is the usual size: a font of size 0 prints nothing readable.
    if (value.empty()) {
        dblTamañoLetra_ = kTamañoPorDefecto;
        return;
    }
    // The conversion fails before the assignment, so the old size stays: "10" sets 10, while "abc"
    // after it still leaves 10.
    rt::resume([&] { dblTamañoLetra_ = rt::CDbl(value); });
}

// An empty text stores 0, and one that does not convert keeps the previous count.
void ClsProcesadorImpresion::Copias(const Str& value) {
    if (value.empty()) {
        lngCopias_ = 0;
        return;
    }
    rt::resume([&] { lngCopias_ = rt::CLng(value); });
}

void ClsProcesadorImpresion::strRutaArchivo(const Str& value) { strRutaArchivo_ = rt::Trim(value); }

// ---- Grid accessors ------------------------------------------------------------

int32_t ClsProcesadorImpresion::lngNumPaginas() { return colPaginas_->Count(); }

// An unknown code gives 0 without a box, so 0 means either no such page or a page without fields.
int32_t ClsProcesadorImpresion::lngNumCampos(const Str& p_strCodigo) {
    int32_t n = 0;
    rt::resume([&] { n = static_cast<int32_t>(pagina(p_strCodigo)->Campos.size()); });
    return n;
}

Str ClsProcesadorImpresion::strPaginaGrid(int16_t p_intPagina) {
    Str s;
    paso(u"Grid Página", [&] { s = colPaginas_->Item(int32_t{p_intPagina}).objectAs<clsPagina>()->strPropiedadesGrid(); });
    return s;
}

Str ClsProcesadorImpresion::strCamposGrid(const Str& p_strPagina, int32_t p_lngNumCampo) {
    Str s;
    paso(u"Grid Campos", [&] { s = pagina(p_strPagina)->strPropiedadesCampos(p_lngNumCampo); });
    return s;
}

Str ClsProcesadorImpresion::strCodigoPagina(int16_t p_intPagina) {
    // Positions count from 1. Outside the range the answer is an empty text with no box, unlike
    // strPaginaGrid.
    if (p_intPagina < 1 || p_intPagina > colPaginas_->Count()) return Str();
    Str s;
    rt::resume([&] { s = colPaginas_->Item(int32_t{p_intPagina}).objectAs<clsPagina>()->strCodigo; });
    return s;
}

// ---- Loading -------------------------------------------------------------------

bool ClsProcesadorImpresion::booCargar(const Str& p_strFichero) {
    // The old pages go before the file is opened, so a failed open leaves none. Position 1 is
    // removed each time because the rest move up.
    rt::resume([&] {
        while (colPaginas_->Count() > 0) colPaginas_->Remove(1);
    });
    int16_t f = 0;
    // Opening has its own trap: when it fails there is no file to close, so the method leaves
    // before the Close at the end.
    try {
        f = rt::FreeFile();
        rt::Open(p_strFichero, rt::OpenMode::Input, f);
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] { cajaError(kTituloCarga); });
        return false;
    }
    bool correcto = true;
    try {
        while (correcto && !rt::Eof(f)) {
            const Str linea = rt::LineInput(f);
            auto campos = rt::Ref<rt::Collection>(new rt::Collection());
            if (!divisor_) rt::raise(91);
            divisor_(linea, campos, strSeparadorFicheroCarga_, 25);
            // The first field gives the kind of record, whatever its case or blanks: " p " counts
            // as P. Blank lines and other kinds are skipped.
            const Str tipo = campos->Count() > 0 ? rt::UCase(rt::Trim(campos->Item(1).toStr())) : Str();
            if (tipo == u"P") {
                auto pag = rt::Ref<clsPagina>(new clsPagina());
                // The properties are read first because the page's code, used as its key below,
                // comes from them.
                pag->AsignarPropiedades(campos);
                pag->Procesador = this;
                colPaginas_->Add(pag, pag->strCodigo);
            } else if (tipo == u"C") {
                // A field belongs to the page read last, so its record must follow that page's,
                // and the codes must agree. A mismatch ends the loading, but the pages read so far
                // stay in the collection.
                const auto pag = colPaginas_->Item(colPaginas_->Count()).objectAs<clsPagina>();
                auto campo = rt::Ref<clsCampoImpresion>(new clsCampoImpresion());
                campo->AsignarPropiedades(campos);
                if (campo->strPagina != pag->strCodigo) {
                    ui::MsgBox(u"El Campo tiene codigo del tipo no coincidente '" + campo->strDescripcion +
                                   u" a la Pagina'",
                               ui::vbOKOnly);
                    correcto = false;
                } else {
                    pag->AgregarCampo(campo);
                }
            }
        }
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] { cajaError(kTituloCarga); });
        correcto = false;
    }
    // Reached after success, a mismatch or an error alike, so the file number is always released.
    rt::resume([&] { rt::Close(f); });
    return correcto;
}

// Raises when the code is unknown; every caller has to trap it.
rt::Ref<clsPagina> ClsProcesadorImpresion::pagina(const Str& codigo) const {
    return colPaginas_->Item(codigo).objectAs<clsPagina>();
}

// Turns an unknown code into two boxes, the error and then the code looked for, and a null result.
// Printing members test for null before they do anything else.
rt::Ref<clsPagina> ClsProcesadorImpresion::paginaOAviso(const Str& codigo, const Str& titulo) const {
    try {
        return pagina(codigo);
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] {
            cajaError(titulo);
            ui::showBox(u"No se encuentra la página cuyo código es '" + codigo + u"'", ui::vbInformation, Str());
        });
        return nullptr;
    }
}

// ---- Printer -------------------------------------------------------------------

bool ClsProcesadorImpresion::booSeleccionarImpresora() {
    // False only when there is no printer or the search fails. An empty name keeps the current
    // printer, and an unknown one still gives true after the warning.
    try {
        const auto lista = print::printers();
        if (lista.empty()) return false;
        if (strImpresora_.empty()) return true;
        const Str buscado = rt::UCase(rt::Trim(strImpresora_));
        for (const auto& p : lista) {
            if (rt::UCase(rt::Trim(p->deviceName())) == buscado) {
                print::setCurrentPrinter(p);
                return true;
            }
        }
        // Callers rely on printing anyway; the user is told where it goes.
        const auto actual = print::currentPrinter();
        ui::MsgBox(u"No se encuentra la impresora '" + strImpresora_ + u"'. Se imprimirá en '" +
                       (actual ? actual->deviceName() : Str()) + u"'.",
                   ui::vbInformation, u"Error Impresora");
        return true;
    } catch (...) {
        rt::catchCurrent();
        rt::resume([&] { cajaError(u"Error Impresora"); });
        return false;
    }
}

// Each setting is its own step, so one the driver refuses shows a box and the others are still
// applied. The result tells only whether a printer was selected, not whether the settings took.
bool ClsProcesadorImpresion::booInicializarImpresora() {
    if (!booSeleccionarImpresora()) return false;
    const Str titulo = u"Inicializar Impresora";
    print::PrinterRef p;
    if (!paso(titulo, [&] { p = Q_Impresion::impresora(); })) return true;
    paso(titulo, [&] { p->scaleMode(print::vbTwips); });
    paso(titulo, [&] { p->fontTransparent(true); });
    paso(titulo, [&] { p->fontBold(false); });
    paso(titulo, [&] { p->backgroundMode(print::TRANSPARENT); });
    // The narrowing to 16 bits happens inside the step, so a failure there ends in the same box.
    paso(titulo, [&] { p->orientation(comun::entero16(lngOrientacion_)); });
    return true;
}

void ClsProcesadorImpresion::antesDeSalida(print::Printer& p) {
    // A job takes the application title of the moment it opens; pages added to an open job do not
    // rename it.
    if (!p.jobOpen()) p.jobName(rt::App::Title());
}

void ClsProcesadorImpresion::NuevaPagina() {
    rt::resume([&] {
        auto p = Q_Impresion::impresora();
        // Ejects only a sheet that has output, so two calls in a row do not leave a blank page.
        // The flag is cleared after the eject: if that fails, the next call tries again.
        if (booPaginaConSalida_) p->newPage();
        booPaginaConSalida_ = false;
        Q_Impresion::PrepararImpresora(*p);
    });
}

void ClsProcesadorImpresion::cerrarDocumento(const Str& titulo) {
    // Cleared before the job is sent, so that a failed send does not make the next document start
    // with an eject.
    booPaginaConSalida_ = false;
    // A job that could not be sent is lost: the user must know.
    paso(titulo, [&] { Q_Impresion::impresora()->endDoc(); });
}

// ---- Printing ------------------------------------------------------------------

void ClsProcesadorImpresion::ImprimirDePrueba(const Str& p_strPagina) {
    const Str titulo = u"Impresion de prueba";
    const auto pag = paginaOAviso(p_strPagina, titulo);
    if (!pag) return;
    if (!booInicializarImpresora()) return;
    // A failure while drawing stops at this step, so the document is still closed and no job stays
    // open.
    paso(titulo, [&] { pag->ImprimirPaginaPrueba(); });
    cerrarDocumento(titulo);
}

void ClsProcesadorImpresion::COL_ImprimirAnexo(const Col& p_Datos, const Str& p_strPagina) {
    const auto pag = paginaOAviso(p_strPagina, kTituloDocumento);
    if (!pag) return;
    // Neither sets up the printer nor ends the job; the caller does both, as with the other
    // members that print data.
    paso(kTituloDocumento, [&] { pag->ImprimirAnexo(p_Datos); });
}

void ClsProcesadorImpresion::ImprimirPagina(const Col& p_Datos, const Str& p_strPagina, const Str& p_strTitulo,
                                            bool p_booImprimirSiempre) {
    const Str anterior = rt::App::Title();
    rt::resume([&] { rt::App::setTitle(p_strTitulo); });
    // Runs between the change of title and its return, each trapped apart, so the old title comes
    // back even when printing fails.
    rt::resume([&] { MAC_ImprimirPagina(p_Datos, p_strPagina, p_booImprimirSiempre); });
    rt::resume([&] { rt::App::setTitle(anterior); });
}

void ClsProcesadorImpresion::MAC_ImprimirPagina(const Col& p_Datos, const Str& p_strPagina,
                                                bool p_booImprimirSiempre) {
    const auto pag = paginaOAviso(p_strPagina, kTituloDocumento);
    if (!pag) return;
    paso(kTituloDocumento, [&] { pag->ImprimirPag(p_Datos, p_booImprimirSiempre); });
}

void ClsProcesadorImpresion::MAC_ImprimirListado(const Col& p_Datos, const Col& p_DatosLista,
                                                 const Str& p_strPagina, int32_t p_lngMax, const Str& p_strTitulo) {
    const Str anterior = rt::App::Title();
    rt::resume([&] { rt::App::setTitle(p_strTitulo); });
    if (const auto pag = paginaOAviso(p_strPagina, kTituloDocumento)) {
        paso(kTituloDocumento, [&] {
            // Zero would divide by zero below, so it is raised as an error and shown. A negative
            // limit gives no pages and prints nothing.
            if (p_lngMax == 0)
                rt::raise(5, u"El número máximo de filas por página del listado debe ser al menos 1.");
            // Counted before the loop because printing takes the rows out of the collection.
            const int32_t filas = comun::coleccion(p_DatosLista).Count();
            int32_t paginas = 0;
            // Rounds up: 25 rows at 10 a page make 2 + 1 = 3 pages, 20 make 2, and no rows make
            // none.
            if (p_lngMax > 0) paginas = filas / p_lngMax + (filas % p_lngMax != 0 ? 1 : 0);
            const int16_t n = comun::entero16(paginas);
            // Counted wider than the count, so that the last page ends the loop.
            for (int32_t i = 1; i <= n; ++i) {
                // Gets the same collection each time and takes its rows from the front: with 25
                // rows and 10 a page, the calls find 25, 15 and 5.
                pag->ImprimirListado(p_Datos, p_DatosLista, p_lngMax);
                // Also called after the last page, so whatever is printed next starts on a fresh
                // sheet.
                NuevaPagina();
            }
        });
    }
    rt::resume([&] { rt::App::setTitle(anterior); });
}

void ClsProcesadorImpresion::FinalizarDocumento() { cerrarDocumento(u"Finalizar Documento"); }
