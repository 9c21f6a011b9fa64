/*
 * Start-up, run and shutdown of the print program, plus the small file and text helpers that other
 * modules borrow. Main fills the globals, lets the parameter manager prepare an INI when the
 * command line is empty, reads the INI, loads the tables and only then calls
 * Proceso_Datos::Procesar_Datos. Start-up failures travel as a numbered FalloArranque to one
 * handler that picks the box or log entry, and other errors go to a general one. Both paths fall
 * through to the same closing steps. The shared state is torvalen::globals(), and the two
 * replaceable functions must be set before Main needs them.
 */
#include "Main_Codigo.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "FuncionesBasicas.h"
#include "Globals.h"
#include "Proceso_Datos.h"
#include "TORVALEN_PARAMS.h"
#include "clsControl.h"
#include "clsFicheroTemporal.h"
#include "rt/app.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/path.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "ui/qtapp.h"

namespace Main_Codigo {

namespace {
Str numero(int64_t n) { return rt::fromUtf8(std::to_string(n)); }
}  // namespace

// Reports the pending run-time error in a box and then in the log. The error is copied first
// because the Clear that follows wipes the number and text that both reports need.
void Error_Ejecucion(const Str& p_strTitulo) {
    rt::resume([&] {
        const rt::ErrObject e = rt::Err();
        rt::Err().Clear();
        // A scope of its own, so that a box that fails does not keep the entry out of the log.
        rt::resume([&] {
            ui::MsgBox(e.Description + u" (" + numero(e.Number) + u")", ui::vbInformation, p_strTitulo);
        });
        // With no control object the box is the only report.
        const rt::Ref<torvalen::clsControl>& control = torvalen::globals().gobjControl;
        if (control)
            control->booError_Logico(u"G3", p_strTitulo + u" (" + numero(e.Number) + u") " + e.Description);
    });
}

// Gives false on failure instead of throwing, so the caller decides: Main ignores the result,
// while Procesar_Datos stops the run if the unsealed content file cannot be removed.
bool booBorrarFichero(const Str& p_strFichero) {
    try {
        rt::Kill(p_strFichero);
        return true;
    } catch (...) {
        // A file that is not there counts as deleted.
        return rt::catchCurrent().Number == 53;
    }
}

// Looks for a bare file name beside the program. A name that is not found comes back as it was
// given, so the caller must still test that it exists, as Main does before it throws 3000.
Str strResolverRuta(const Str& p_strFichero) {
    return rt::trapLeave<Str>(p_strFichero, [&] {
        if (FuncionesBasicas::booStrVacio(p_strFichero)) return p_strFichero;
        // An existing name is accepted as it stands only if it has a colon or a backslash. A bare
        // DATOS.TXT found in the working folder still goes on to the search in the program folder,
        // which takes precedence.
        if (FuncionesBasicas::booExisteFile(p_strFichero) &&
            (rt::InStr(p_strFichero, u":") > 0 || rt::InStr(p_strFichero, u"\\") > 0))
            return p_strFichero;
        const Str carpeta = rt::App::Path();
        // For the folder C:\PRN and the name X.TXT the tries are C:\PRNX.TXT and then
        // C:\PRN\X.TXT; the first form suits names that begin with their own separator.
        for (const Str& ruta : {carpeta + p_strFichero, FuncionesBasicas::strAddBS(carpeta) + p_strFichero}) {
            if (FuncionesBasicas::booExisteFile(ruta)) return ruta;
        }
        return p_strFichero;
    });
}

// Append mode creates a missing file but does not truncate one that appears between the test and
// the open. A failure to create it gives false.
bool booAsegurarFichero(const Str& p_strFichero) {
    if (FuncionesBasicas::booExisteFile(p_strFichero)) return true;
    return rt::trapLeave(false, [&] {
        rt::FileGuard f = rt::FileGuard::open(p_strFichero, rt::OpenMode::Append);
        f.reset();
        return true;
    });
}

// Copies to a temporary name and renames it over the target, so a copy that fails midway leaves
// the existing target as it was. The temporary sits in the destination folder to keep the rename
// inside one folder. Errors reach the caller.
void CopiarSustituyendo(const Str& p_strOrigen, const Str& p_strCarpeta, const Str& p_strNombre) {
    const Str carpeta = FuncionesBasicas::strAddBS(p_strCarpeta);
    clsFicheroTemporal temporal;
    const Str nuevo = temporal.strCrear(carpeta, Str(u"VDM"));
    if (nuevo.empty()) rt::raise(75);
    try {
        rt::FileCopy(p_strOrigen, nuevo);
        rt::NameReplacing(nuevo, carpeta + p_strNombre);
    } catch (...) {
        // Runs under resume so that a failing Kill cannot take the place of the error being
        // rethrown.
        rt::resume([&] { rt::Kill(nuevo); });
        throw;
    }
}

// Drops the decimal separator and cuts or pads the decimals, without rounding: with 2 decimals,
// "12,345" gives "1234", "12.3" gives "1230" and "7" gives "700". The input must carry no
// thousands separators, because the first point or comma starts the decimals.
Str strQuitarDecimales(const Str& p_strNumero, int16_t p_intDecimales) {
    Str resultado;
    bool enDecimales = false;
    int32_t decimales = 0;
    for (size_t i = 0; i < p_strNumero.size(); ++i) {
        bool parar = false;
        // One scope per character, so a failure is shown and the loop goes on with the next one.
        const bool hecho = rt::resume([&] {
            const char16_t c = p_strNumero[i];
            if (c == u'.' || c == u',') {
                enDecimales = true;
                return;
            }
            resultado += c;
            // Digits count only after the separator. The stop is a flag because a break cannot
            // leave the lambda.
            if (enDecimales && ++decimales >= p_intDecimales) parar = true;
        });
        if (!hecho) {
            rt::resume([] { ui::MsgBox(rt::Err().Description, ui::vbInformation, u"Quitar decimales"); });
        }
        if (parar) break;
    }
    // Fills in short or missing decimals; an empty input comes out as p_intDecimales zeros.
    while (decimales < p_intDecimales) {
        resultado += u'0';
        ++decimales;
    }
    return resultado;
}


// ---------------------------------------------------------------------------
// The program.

namespace {

// A function-local static is built on first use, so the setter works whatever the order of static
// initialisation. While it is empty, Main creates the manager through COM.
FabricaGestor& fabricaGestor() {
    static FabricaGestor f;
    return f;
}

// A start-up failure, with its number.
struct FalloArranque {
    // Selects the branch in Main's handler and, except for 2000, is also handed to
    // CodigoErrorArranque.
    int32_t numero;
    // The file or printer concerned, or empty when there is none to name.
    Str descripcion;
};

}  // namespace

void setFabricaGestor(FabricaGestor p_objFabrica) { fabricaGestor() = std::move(p_objFabrica); }

namespace {
AbridorLog& abridorLog() {
    static AbridorLog a;
    return a;
}
}  // namespace

// Replaces the way Main shows the error log at the end; an empty function brings back
// booAbrirConProgramaAsociado.
void setAbridorLog(AbridorLog p_objAbridor) { abridorLog() = std::move(p_objAbridor); }

// Hands the file to xdg-open in a detached process. True says only that the first child ended with
// 0, not that a viewer opened, since nobody collects the result of the exec. The unnamed
// parameters are ignored.
bool booAbrirConProgramaAsociado(int32_t, const Str& p_strFichero, const Str&, const Str& p_strDirectorio) {
    return rt::trapLeave(
        false,
        [&] {
            if (!ui::hasDisplay()) return false;
            const std::string fichero = rt::resolvePath(p_strFichero);
            struct stat st {};
            // A regular file only, and never one that could run.
            if (::stat(fichero.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0111) != 0)
                return false;
            // Both paths are resolved before the fork, which leaves the child with plain system
            // calls only. An empty folder keeps the current one.
            const std::string carpeta = p_strDirectorio.empty() ? std::string() : rt::resolvePath(p_strDirectorio);
            const pid_t pid = ::fork();
            if (pid < 0) rt::raise(5);
            if (pid == 0) {
                // _exit and not exit, so the child does not run the parent's exit handlers or
                // flush its copied buffers. The 127 makes the parent return false.
                if (!carpeta.empty() && ::chdir(carpeta.c_str()) != 0) ::_exit(127);
                // A second child, so the opener never waits on this program.
                if (::fork() != 0) ::_exit(0);
                ::execlp("xdg-open", "xdg-open", fichero.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // The first child ends as soon as it has forked, so this wait is short, and it leaves
            // no zombie behind.
            int estado = 0;
            ::waitpid(pid, &estado, 0);
            return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
        },
        [](const rt::ErrObject& e) {
            rt::resume([&] { ui::MsgBox(e.Description, ui::vbInformation, u"Abrir con programa asociado"); });
        });
}

void Main() {
    using FuncionesBasicas::booExisteFile;
    using FuncionesBasicas::booStrVacio;
    using FuncionesBasicas::strAddBS;
    torvalen::Globals& g = torvalen::globals();

    // Only the parameter dialogue can set this, so it stays false when the command line names an
    // INI; the closing step then does not open the log.
    bool aceptado = false;
    // Set just before a throw when the parameter manager itself failed, which also keeps the log
    // from being opened at the end.
    bool gestorFallido = false;
    Str validacion;
    rt::Ref<TORVALEN_PARAMS::_clsGestorParametros> gestor;

    // Built outside the try block because the handler puts some of these paths in its messages.
    const Str programa = rt::App::Path();
    const Str iniDialogo = programa + u"\\KX_PAR.INI";
    const Str definiciones = programa + u"\\_PRN\\PAR_ENTRADA.TXT";
    const Str datosDefecto = Str(u"A:\\") + u"TRANSMIN";
    const Str logDefecto = programa + u"\\KX_ERRORES.LOG";

    try {
        g.setUp();
        // The rest of the run dereferences both without testing them again, so a missing one has
        // to stop the program here.
        if (!g.gobjControl || !g.gobjGrupo817) rt::raise(7);
        // Created even when the command line names an INI and the manager goes unused, so failing
        // to create it ends either kind of run.
        gestor = fabricaGestor() ? fabricaGestor()()
                                 : com::createObject<TORVALEN_PARAMS::_clsGestorParametros>(
                                       TORVALEN_PARAMS::CLSID_clsGestorParametros);
        if (!gestor) rt::raise(429);
        torvalen::clsControl& control = *g.gobjControl;

        const Str comando = rt::Command();
        // With an empty command line the manager collects and validates the parameters; otherwise
        // the whole command line is taken as the INI path and this block is skipped.
        if (booStrVacio(comando)) {
            gestor->strFicheroParametros(definiciones);
            if (!gestor->booInicializar()) {
                gestorFallido = true;
                throw FalloArranque{2001, {}};
            }
            gestor->strFicheroINI(iniDialogo);
            gestor->strFicheroDatosDefecto(datosDefecto);
            gestor->strFicheroLOGDefecto(logDefecto);
            if (!gestor->booCargarParametros(aceptado)) {
                gestorFallido = true;
                throw FalloArranque{2002, {}};
            }
            // A dialogue that was not accepted ends quietly: 2000 shows no box and stores no error
            // code.
            if (!aceptado) throw FalloArranque{2000, {}};
            if (!gestor->booValidarParametros(validacion)) {
                gestorFallido = true;
                throw FalloArranque{2003, {}};
            }
        }

        if (!control.booLeer_ParametrosINI(booStrVacio(comando) ? iniDialogo : comando, Str(u"817")))
            throw FalloArranque{2005, control.strNf_ParametrosINI()};
        control.booDesarrollo(false);
        control.booMostrar_Numero_Declaracion(false);
        control.booEmitir_Log_Resumen(false);

        // The PDF object is optional here: a null or failing one does not stop the start-up.
        rt::resume([&] {
            if (rt::Ref<TORVALEN_SVC::_clsPDF> pdf = control.objPDF()) {
                pdf->intNum_Maximo_Bloques(8);
                pdf->intFormato(58);
            }
        });

        g.gstrDirTab = strAddBS(strAddBS(programa) + u"_TAB");
        g.gstrDirImp = strAddBS(strAddBS(programa) + u"_IMP");
        // Turns a failed load into 2010 with the full path of the table, for both box and log.
        auto tabla = [&](bool cargada, const char16_t* nombre) {
            if (!cargada) throw FalloArranque{2010, g.gstrDirTab + nombre};
        };
        tabla(control.objListaErrores()->booIniciar(g.gstrDirTab + u"ERR_KX.TAB"), u"ERR_KX.TAB");
        // Loaded ahead of the log and data formats, because each of them is given this list before
        // its own booIniciar.
        tabla(g.gobjTiposLista->booIniciar(g.gstrDirTab + u"TIP_KX.TAB"), u"TIP_KX.TAB");
        control.objFormato_Log()->objListaTipos(g.gobjTiposLista);
        tabla(control.objFormato_Log()->booIniciar(g.gstrDirTab + u"LOG_KX.FMT", false), u"LOG_KX.FMT");
        tabla(g.gobjMensajesLista->booIniciar(g.gstrDirTab + u"MEN_KX.TAB"), u"MEN_KX.TAB");

        // The window takes its texts from the messages table, so it cannot be filled in before
        // that table is loaded.
        const Str idioma = control.strIdioma();
        const rt::Ref<torvalen::clsFormProceso> ventana = control.objVentana();
        ventana->strMensaje_Cancelacion(g.gobjMensajesLista->strMensaje(u"M_CANCELAR:1", idioma));
        ventana->strTitulo(g.gobjMensajesLista->strMensaje(u"M_TITULO:1", idioma));
        ventana->strMensaje(g.gobjMensajesLista->strMensaje(u"M_PROCESO:1", idioma));
        ventana->strCancel_Caption(g.gobjMensajesLista->strMensaje(u"M_CANCELAR:2", idioma));
        ventana->strCabecera1(Str());
        ventana->Mostrar();
        control.Ventana_Actualizar();

        g.gobjFormato->objListaTipos(g.gobjTiposLista);
        tabla(g.gobjFormato->booIniciar(g.gstrDirTab + u"IN_KX.FMT", !control.booVdm()), u"IN_KX.FMT");
        g.gobjFormatoSalida()->objListaTipos(g.gobjTiposLista);
        tabla(g.gobjFormatoSalida()->booIniciar(g.gstrDirTab + u"IN_KX.FMT", !control.booVdm()), u"IN_KX.FMT");
        control.Ventana_Actualizar();
        g.gobjMaestroDatos->objListaTipos(g.gobjTiposLista);
        tabla(g.gobjMaestroDatos->booIniciar(g.gstrDirTab + u"DEF_KX.TAB"), u"DEF_KX.TAB");
        // The master data starts on the shared value list; Procesar_Datos moves it to the root's
        // values before composing the PDF.
        g.gobjMaestroDatos->objValores(g.gobjListaValorDatos);
        control.Ventana_Actualizar();

        // The resolved path is stored back, so the destination step and the final deletion work on
        // the file that was found and not on the INI's spelling.
        control.strNf_Datos_In(strResolverRuta(control.strNf_Datos_In()));
        if (!booExisteFile(control.strNf_Datos_In())) throw FalloArranque{3000, control.strNf_Datos_In()};

        if (!g.gobjImpresora || !g.gobjImpresora->booExiste()) throw FalloArranque{3001, {}};
        // A printer the run names and that is not there: the return is not
        // printed on some other printer.
        const Str impresora = control.strImpresora();
        // A failed selection is let through when the INI names no printer. The handler tells this
        // 3001 from the one above by its description.
        if (!g.gobjImpresora->booSeleccionar(impresora) && !booStrVacio(impresora))
            throw FalloArranque{3001, impresora};
        Proceso_Datos::Procesar_Datos();

        const std::pair<const char16_t*, Str> borrados[] = {
            {u"BORRARFICHEROERRORES", control.strNf_Log_Errores()},
            {u"BORRARFICHERODATOS", control.strNf_Datos_In()},
            {u"BORRARFICHEROPARAMETROS", control.strNf_ParametrosINI()}};
        // Only an exact S in the INI deletes a file, and each deletion has its own scope so that
        // one failure does not hold back the others.
        for (const auto& borrado : borrados) {
            rt::resume([&] {
                if (control.strParametroINI(borrado.first) == u"S") booBorrarFichero(borrado.second);
            });
        }
    } catch (const FalloArranque& f) {
        torvalen::clsControl* control = g.gobjControl.get();
        const Str kMain = u"[MAIN]";
        rt::resume([&] {
            switch (f.numero) {
            case 2000:
                break;
            // 2001 to 2003 arise before the run's INI is read, so they get a box and no log entry.
            case 2001:
                ui::MsgBox(u"Error leyendo el archivo de configuraci\u00F3n de par\u00E1metros para el fichero INI " +
                           definiciones + u" - " + kMain);
                break;
            case 2002:
                ui::MsgBox(u"Error leyendo el fichero INI " + iniDialogo + u" - " + kMain);
                break;
            case 2003:
                ui::MsgBox(u"Error en la validaci\u00F3n de par\u00E1metros del fichero INI\r\n" + validacion + u" - " +
                           kMain);
                break;
            case 2005:
                ui::MsgBox(u" Error leyendo el archivo de parametros" + kMain);
                if (control) control->booLog_Escribir(kMain + u" Error leyendo el archivo de parametros");
                break;
            case 2010:
                ui::MsgBox(u" Error leyendo el archivo " + f.descripcion + kMain);
                if (control) control->booLog_Escribir(kMain + u" Error leyendo el archivo " + f.descripcion);
                break;
            case 3000:
                if (control) control->booError_Logico(u"G16", f.descripcion);
                break;
            case 3001:
                if (control) {
                    if (f.descripcion.empty())
                        control->booError_Logico(u"G14");
                    else
                        control->booError_Logico(u"G14", f.descripcion);
                }
                break;
            default:
                break;
            }
        });
        // The outcome says the run stopped, and why, where an INI was read.
        if (control && f.numero != 2000)
            rt::resume([&] { control->CodigoErrorArranque(rt::fromUtf8(std::to_string(f.numero))); });
    } catch (...) {
        const rt::ErrObject e = rt::catchCurrent();
        torvalen::clsControl* control = g.gobjControl.get();
        const Str linea = u"[MAIN]Main. " + e.Description;
        // With a log file the failure is written there without a box. Otherwise stderr comes
        // before the box, so the text gets out even if the box fails.
        if (control && !booStrVacio(control->strNf_Log_Errores())) {
            control->booLog_Escribir(linea);
            rt::resume([&] { control->CodigoErrorArranque(rt::fromUtf8(std::to_string(e.Number))); });
        } else {
            // No log to go to yet: the failure must still be seen.
            std::fputs((rt::toUtf8(linea) + "\n").c_str(), stderr);
            rt::resume([&] { ui::MsgBox(e.Description + u" (" + numero(e.Number) + u")", ui::vbCritical); });
        }
    }
    rt::Err().Clear();

    // The end, after a start-up failure too: a data file or a printer that
    // is not there has no box of its own, and the log tells why.
    rt::resume([&] {
        torvalen::clsControl* control = g.gobjControl.get();
        if (control && !control->booProceso_Cancelado() && !gestorFallido && aceptado && control->booError_Grave()) {
            if (abridorLog())
                abridorLog()(-1, control->strNf_Log_Errores(), Str(), Str());
            else
                booAbrirConProgramaAsociado(-1, control->strNf_Log_Errores(), Str(), Str());
        }
    });
    // Comes after the log step, which still reads the control object.
    g.tearDown();
    rt::resume([&] { gestor.reset(); });
}

}  // namespace Main_Codigo
