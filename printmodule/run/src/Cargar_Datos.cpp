/*
 * Loads a return's data file into a tree of groups and copies each accepted record to the content
 * file. Cargar_Datos takes one line at a time from ObtenerLineaFichero, converts it, reads its
 * record type and hangs the values under the root: declaration, then case file, then form model,
 * whose transferors and properties are numbered sub-items. The group last opened at each level
 * decides where the next record belongs, so the order of the lines matters. An error raised by one
 * line is reported and the next line is read, but a grave error, a cancel, an unreadable line or a
 * failed content write ends the load.
 */
#include "FuncionesBasicas.h"
#include "FuncionesBasicas_Host.h"
#include "Formato_In.h"
#include "Formato_Out.h"
#include "Globals.h"
#include "Main_Codigo.h"
#include "Partidas_Compuestas.h"
#include "Proceso_Datos.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace Proceso_Datos {

namespace {

using torvalen::clsGrupo817;

constexpr const char16_t* kTitulo = u"[PRODAT10]Cargar_Datos";

}  // namespace

// CR and LF each end a line, so a CR LF pair gives the line and then an empty one, which has no
// record type and loads nothing. On false strLinea holds just the characters read before the
// failure.
bool ObtenerLineaFichero(int16_t intFichero, Str& strLinea) {
    strLinea.clear();
    while (!rt::Eof(intFichero)) {
        Str c;
        if (!rt::resume([&] { c = rt::InputChars(intFichero, 1); })) {
            rt::resume([] { ui::MsgBox(rt::Err().Description, ui::vbInformation, u"ObtenerLineaFichero"); });
            return false;
        }
        if (c == u"\r" || c == u"\n") break;
        strLinea += c;
    }
    return true;
}

void Cargar_Datos() {
    torvalen::Globals& g = torvalen::globals();
    torvalen::clsControl& control = *g.gobjControl;
    const rt::Ref<clsGrupo817> raiz = g.gobjGrupo817;

    // Showing progress is optional: a failure raised here is dropped and the load goes on.
    rt::resume([&] {
        const rt::Ref<torvalen::clsFormProceso> ventana = control.objVentana();
        ventana->strMensaje(g.gobjMensajesLista ? g.gobjMensajesLista->strMensaje(u"M_PROCESO:2", control.strIdioma())
                                                : Str());
        ventana->intEstado(2);
        control.Ventana_Actualizar();
    });

    rt::FileGuard datos;
    // Without the data file nothing is loaded, and the return comes before the grave switch is
    // reset or the content file is ended.
    if (!rt::resume([&] { datos = rt::FileGuard::open(control.strNf_Datos_In(), rt::OpenMode::Input); })) {
        Main_Codigo::Error_Ejecucion(kTitulo);
        return;
    }
    const int16_t f = datos.number();

    // The loop and salida both test this switch, so a value left true from earlier would end the
    // load before its first line.
    control.booError_Grave(false);
    rt::Ref<clsGrupo817> declaracion;
    rt::Ref<clsGrupo817> expediente;
    rt::Ref<clsGrupo817> modelo;

    // The Formato_In calls are given no group, so the data master has to point at the right
    // group's values before a record is loaded.
    auto valores = [&](const rt::Ref<clsGrupo817>& grupo) { g.gobjMaestroDatos->objValores(grupo->objValores()); };
    // Every content line goes through the root, in file order.  A line the
    // content file was made for and could not take leaves it incomplete.
    bool contenidoIncompleto = false;
    auto salida = [&](const Str& clave, int16_t n) {
        if (control.booError_Grave()) return;
        const Str registro = Formato_Out::strGenerar_Registro(clave, n);
        // Cleared so that a number found after the write belongs to the write and not to an
        // earlier error. With no content file name a refused write is no failure.
        rt::Err().Clear();
        if (raiz->booPrintSalidaPDF(registro) || raiz->strNF_Salida().empty()) return;
        contenidoIncompleto = true;
        // Leaves the whole line's step: the error is reported below and the flag then ends the
        // loop. 75 stands in when the write left no number.
        rt::raise(rt::Err().Number != 0 ? rt::Err().Number : 75);
    };

    while (!control.booProceso_Cancelado() && !control.booError_Grave() && !rt::Eof(f)) {
        bool leida = true;
        // A return inside this body drops the line but still counts as done; only a raised error
        // makes hecho false. That is why an unreadable line needs its own flag.
        const bool hecho = rt::resume([&] {
            Str linea;
            if (!ObtenerLineaFichero(f, linea)) {
                leida = false;
                return;
            }
            Str tipo;
            if (control.booFormatoASCII()) linea = FuncionesBasicas::strOemToAnsi(linea);
            if (!FuncionesBasicas::booConvertir_Cadena_HOST_SinAsteriscos(linea)) control.booError_Logico(u"G17");
            // The type is the fifth and sixth characters, and more than six are required:
            // "abcd03x" gives "03", while "abcd03" gives no type and matches no branch.
            if (linea.size() > 6) tipo = linea.substr(4, 2);
            if (control.booError_Grave()) return;

            if (tipo == u"99") {
                // The root already holds a declaration that came without
                // presenter: the presenter is out of sequence like a further
                // declaration would be.
                if (declaracion && declaracion == raiz) control.booError_Logico(u"G18");
                valores(raiz);
                Formato_In::booCargar_Registro(u"999", linea);
                // One content file for the whole data file: a further
                // presenter writes into the file already open.
                const bool abierto = raiz->booPresentador() && !raiz->strNF_Salida().empty();
                // abierto is taken before this line because the flag also changes how later "00"
                // records are placed: from here on they open subgroups of the root.
                raiz->booPresentador(true);
                raiz->booError(control.booError_Grave());
                if (!control.booError_Grave()) {
                    if (!abierto) raiz->booInicioSalidaPDF();
                    salida(u"999", 0);
                }
            } else if (tipo == u"00") {
                // Under a presenter every "00" gets a group of its own, so several may follow.
                // Without one the root itself is the declaration, and a second "00" is out of
                // sequence.
                if (raiz->booPresentador())
                    declaracion = raiz->objNuevoSubGrupo();
                else if (!declaracion)
                    declaracion = raiz;
                else
                    control.booError_Logico(u"G18");
                valores(declaracion);
                Formato_In::booCargar_Registro(u"000", linea);
                declaracion->booError(control.booError_Grave());
                salida(u"000", 0);
            } else if (tipo == u"01") {
                if (!declaracion) {
                    control.booError_Logico(u"G19");
                    return;
                }
                expediente = declaracion->objNuevoSubGrupo();
                // Without this reset a transferor or property arriving before the new case file's
                // first form model would be counted on the previous case file's model.
                modelo.reset();
                valores(expediente);
                Formato_In::booCargar_Registro(u"001", linea);
                Partidas_Compuestas::ComponerExpediente();
                expediente->booError(control.booError_Grave());
                salida(u"001", 0);
            } else if (tipo == u"02") {
                if (!expediente) {
                    control.booError_Logico(u"G20");
                    return;
                }
                modelo = expediente->objNuevoSubGrupo();
                valores(modelo);
                Formato_In::booCargar_Registro(u"002", linea);
                Partidas_Compuestas::ComponerModelo();
                modelo->booError(control.booError_Grave());
                salida(u"002", 0);
            } else if (tipo == u"03" || tipo == u"04" || tipo == u"05") {
                // A transferor or property needs the form model it counts
                // on: without one it is out of sequence like a form model
                // without case file.
                if (!modelo) {
                    control.booError_Logico(u"G20");
                    return;
                }
                // The data master is not pointed anew here; right after a "02" the list in force
                // is the form model's.
                if (tipo == u"03") {
                    const int16_t n = modelo->intNumTransmitentes();
                    const int16_t n1 = static_cast<int16_t>(n + 1);
                    // The count is raised before the load, so a line that fails while loading
                    // still uses up its number.
                    modelo->intNumTransmitentes(n1);
                    Formato_In::booCargar_Subpartidas(linea, u"003", n1);
                    Partidas_Compuestas::ComponerTransmitente(n1);
                    salida(u"003", n1);
                } else if (tipo == u"04") {
                    const int16_t n = modelo->intNumUrbanos();
                    const int16_t n1 = static_cast<int16_t>(n + 1);
                    modelo->intNumUrbanos(n1);
                    Formato_In::booCargar_Subpartidas(linea, u"004", n1);
                    // Properties are composed by the old count and transferors by the new one: the
                    // first urban property loads as 1 and is composed as 0, the first transferor
                    // is 1 in both.
                    Partidas_Compuestas::ComponerUrbana(n);
                    salida(u"004", n1);
                } else {
                    const int16_t n = modelo->intNumRusticos();
                    const int16_t n1 = static_cast<int16_t>(n + 1);
                    modelo->intNumRusticos(n1);
                    Formato_In::booCargar_Subpartidas(linea, u"005", n1);
                    Partidas_Compuestas::ComponerRustica(n);
                    salida(u"005", n1);
                }
                modelo->booError(control.booError_Grave());
            }
        });
        if (!hecho) Main_Codigo::Error_Ejecucion(kTitulo);
        if (contenidoIncompleto) {
            // Sealed and printed, the barcode would carry part of the return.
            control.booError_Grave(true);
            break;
        }
        if (!leida) {
            // The rest of the return is unknown: it is logged and the return
            // is not printed, whatever the grave switch says.
            const rt::ErrObject e = rt::Err();
            rt::Err().Clear();
            // For error 62 the logged text starts "[PRODAT10]Cargar_Datos (62) ", followed by the
            // description copied before the clear.
            control.booError_Logico(u"G3", Str(kTitulo) + u" (" + rt::fromUtf8(std::to_string(e.Number)) + u") " +
                                               e.Description);
            control.booError_Grave(true);
            break;
        }
    }
    // Reached however the loop ended; a failure here must not keep the data file from being
    // closed.
    rt::resume([&] { raiz->booFinSalidaPDF(); });
    datos.reset();
}

}  // namespace Proceso_Datos
