/*
 * Takes one return from loading to printing. Procesar_Datos loads the data, settles the
 * destination unit, seals a copy of the content file, prepares the PDF blocks and calls
 * Imprimir_Datos. Most stages are guarded steps whose failure is shown without ending the run by
 * itself. The later stages are held back by the control object's grave-error or cancelled state,
 * or by a refusal in the destination box. Main must have filled the globals first.
 */
#include "FuncionesBasicas.h"
#include "Globals.h"
#include "Imprimir.h"
#include "Main_Codigo.h"
#include "Partidas_Compuestas.h"
#include "Proceso_Datos.h"
#include "TORVALEN_SVC.h"
#include "clsFicherosSalida.h"
#include "rt/app.h"
#include "rt/collection.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/text.h"
#include "ui/msgbox.h"

namespace Proceso_Datos {

namespace {

using torvalen::clsGrupo817;

FabricaSello& fabricaSello() {
    static FabricaSello f;
    return f;
}

// A step of the run; a run-time failure is shown and the run goes on.
template <class Paso>
void paso(Paso&& p) {
    // The error is copied before Clear wipes it. A step whose failure must halt the run has to set
    // booError_Grave itself.
    if (!rt::resume(std::forward<Paso>(p))) {
        const rt::ErrObject e = rt::Err();
        rt::Err().Clear();
        rt::resume([&] { ui::MsgBox(e.Description, ui::vbInformation, u"Procesar Datos"); });
    }
}

}  // namespace

void setFabricaSello(FabricaSello p_objFabrica) { fabricaSello() = std::move(p_objFabrica); }

// Gives two answers: the result says whether the step worked, p_booContinuar whether the user
// accepted. The caller turns a false result into a grave error, while a refusal alone just skips
// sealing and printing.
bool booSeleccionarUnidadDestino(bool& p_booContinuar) {
    torvalen::clsControl& control = *torvalen::globals().gobjControl;
    // True from the start, so an error before the box closes counts as a failure and not as a
    // refusal.
    p_booContinuar = true;
    return rt::trapLeave(
        false,
        [&] {
            const Str unidad = rt::Trim(control.strParametroINI(u"UNIDAD"));
            torvalen::clsFicherosSalida salida;
            // The data file that was resolved and read, whatever the INI
            // spelled.
            salida.strFicheroDisco = control.strNf_Datos_In();
            salida.strFicheroSalida = u"TRANSMIN";
            int16_t discos = 0;
            const bool hecho = salida.booMostrar(discos, unidad);
            p_booContinuar = salida.BooAceptar;
            return hecho;
        },
        [](const rt::ErrObject& e) {
            rt::resume([&] { ui::MsgBox(e.Description, ui::vbInformation, u"Seleccionar Unidad de Destino"); });
        });
}

void Procesar_Datos() {
    torvalen::Globals& g = torvalen::globals();
    torvalen::clsControl& control = *g.gobjControl;
    const rt::Ref<clsGrupo817> raiz = g.gobjGrupo817;
    auto seguir = [&] { return !control.booError_Grave() && !control.booProceso_Cancelado(); };

    paso([&] { control.ProcesoDatos_Iniciar(); });
    paso([&] { control.Declaracion_Iniciar(); });
    paso([&] { Cargar_Datos(); });

    bool continuar = true;
    paso([&] {
        if (!booSeleccionarUnidadDestino(continuar)) control.booError_Grave(true);
    });

    if (continuar && seguir()) {
        rt::Ref<rt::Collection> declaraciones = rt::makeRef<rt::Collection>();
        rt::Ref<clsGrupo817> presentador;
        paso([&] {
            // With a presenter the subgroups are the returns to print; otherwise the root is the
            // only one and presentador stays null.
            if (raiz->booPresentador()) {
                presentador = raiz;
                for (const rt::Variant& d : *raiz->colSubGrupos()) declaraciones->Add(d);
            } else {
                declaraciones->Add(rt::Variant(rt::Ref<rt::Object>(raiz)));
            }
        });

        // The seal, on a copy of the content file.  When it fails the
        // content file stays the root's and nothing is printed.
        Str sellado;
        bool sellar = false;
        {
            rt::Ref<TORVALEN_SVC::_clsVdmMD5> md5;
            sellar = rt::resume([&] {
                md5 = fabricaSello() ? fabricaSello()()
                                     : com::createObject<TORVALEN_SVC::_clsVdmMD5>(TORVALEN_SVC::CLSID_clsVdmMD5);
                if (!md5) rt::raise(429);
                md5->booUtilizarTemporal(true);
                if (md5->booCodificarFichero(raiz->strNF_Salida())) sellado = md5->strFicheroCodificado();
            });
            rt::Err().Clear();
            // Needs both no error and a file name: a booCodificarFichero that returns false leaves
            // sellado empty and counts as a failure too.
            if (!sellar || sellado.empty()) {
                sellar = false;
                rt::resume([] { ui::MsgBox(u"Error al generar el MD5", ui::vbCritical, u"Generar fichero"); });
                control.booError_Grave(true);
            }
        }
        if (sellar) {
            paso([&] {
                // The root moves to the sealed copy only once the unsealed file is gone.
                if (Main_Codigo::booBorrarFichero(raiz->strNF_Salida())) {
                    raiz->strNF_Salida(sellado);
                } else {
                    // The sealed copy would have no owner.
                    Main_Codigo::booBorrarFichero(sellado);
                    control.booError_Grave(true);
                }
            });
        }

        if (seguir()) {
            rt::Ref<TORVALEN_SVC::_clsPDF> pdf;
            paso([&] {
                pdf = control.objPDF();
                if (pdf) pdf->strNF_Origen(raiz->strNF_Salida());
            });
            // strNF_Salida names the sealed copy by now, so the PDF source and VDMPDF.txt both
            // carry the seal.
            paso([&] { Main_Codigo::CopiarSustituyendo(raiz->strNF_Salida(), rt::App::Path(), u"VDMPDF.txt"); });
            paso([&] {
                // Without blocks the return prints with its barcode items
                // empty.
                if (pdf && pdf->booGenerar()) {
                    // ComponerPDF must find the master data on the root's values, so this comes
                    // first.
                    g.gobjMaestroDatos->objValores(raiz->objValores());
                    Partidas_Compuestas::ComponerPDF();
                }
            });
        }
        // Tested again, because the PDF steps may have left a grave error or the run may have been
        // cancelled meanwhile.
        if (seguir()) paso([&] { torvalen::Imprimir_Datos(declaraciones, presentador); });
    }

    // The closing calls are outside the conditions, so they also follow a refusal or a grave
    // error.
    paso([&] { control.Declaracion_Terminar(); });
    paso([&] { control.ProcesoDatos_Finalizar(); });
}

}  // namespace Proceso_Datos
