/*
 * Holds the state of one printing run and reports its outcome. booLeer_ParametrosINI must come
 * first: it loads the run INI, from which paths and switches are taken, and opens the way to the
 * error log. ProcesoDatos_Iniciar and ProcesoDatos_Finalizar then bracket the run, while
 * Declaracion_Iniciar and Declaracion_Terminar bracket each return inside it. Errors pass through
 * booError_Logico, which turns a catalogue key into a fixed-layout log line and, for a grave one,
 * into a code in the same INI. That INI is therefore both the input and the place where progress
 * and result are left.
 */
#include "clsControl.h"

#include <vector>

#include "FuncionesBasicas.h"
#include "Main_Codigo.h"
#include "clsValNumero.h"
#include "clsReferencia.h"
#include "rt/app.h"
#include "rt/clock.h"
#include "rt/error.h"
#include "rt/file.h"
#include "rt/number.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "ui/msgbox.h"
#include "zev/ZEV_FIC.h"

namespace torvalen {

namespace {

using FuncionesBasicas::booStrVacio;
using FuncionesBasicas::strAddBS;
using Str = std::u16string;

constexpr const char16_t* kSeccion = u"Parametros";

Str numero(int64_t n) { return rt::fromUtf8(std::to_string(n)); }

}  // namespace

// The program folder is the debug folder until COPIADEBUG names another. The two steps are trapped
// separately, so failing to get the path does not keep the window from being created and
// activated.
clsControl::clsControl() {
    rt::resume([&] { m_strDirDebug = rt::App::Path(); });
    rt::resume([&] { objVentana()->booActivo(true); });
}

// The end mark is written here as well as in ProcesoDatos_Finalizar, so a run that stops before
// reaching that method still leaves FINPROCESO=S. Every step that can raise is trapped on its own,
// since an error leaving a destructor would end the program.
clsControl::~clsControl() {
    rt::resume([&] {
        if (!m_strNf_ParametrosINI.empty() && FuncionesBasicas::booExisteFile(m_strNf_ParametrosINI))
            FuncionesBasicas::INI_intEscribirString(m_strNf_ParametrosINI, kSeccion, u"FINPROCESO", u"S");
    });
    m_objListaErrores.reset();
    m_objDeclaracion.reset();
    m_objFormato_Log.reset();
    m_objParametrosINI.reset();
    if (m_objPDF) {
        rt::resume([&] { m_objPDF->Borrar(); });
        rt::resume([&] { m_objPDF.reset(); });
    }
    rt::resume([&] { m_objDatos_Out.reset(); });
    if (m_objVentana) {
        rt::resume([&] { m_objVentana->Descargar(); });
        rt::resume([&] { m_objVentana.reset(); });
    }
    // The log is copied last, after the other objects have been released, and only when debug
    // copies are on and a log name exists.
    rt::resume([&] {
        if (!booStrVacio(m_strNf_Log_Errores) && m_booCopiaDebug)
            Main_Codigo::CopiarSustituyendo(m_strNf_Log_Errores, m_strDirDebug, u"vdmerr.txt");
    });
}

// The choice is ignored between ProcesoDatos_Iniciar and ProcesoDatos_Finalizar, so that all
// returns of one run are treated alike. The caller gets no sign that the value was dropped.
void clsControl::booGenerarPDF(bool p_booGenerar) {
    if (!m_booProcesoEnCurso) m_booGenerarPDF = p_booGenerar;
}

void clsControl::booGenerarSalida(bool p_booGenerar) {
    if (!m_booProcesoEnCurso) m_booGenerarSalida = p_booGenerar;
}

// The list is created on first request. The three readers below test the member directly instead,
// so that asking for a parameter before the INI is read gives an empty or zero result and creates
// nothing.
rt::Ref<clsListaStrings> clsControl::objParametrosINI() {
    if (!m_objParametrosINI) m_objParametrosINI = rt::makeRef<clsListaStrings>();
    return m_objParametrosINI;
}

Str clsControl::strParametroINI(const Str& p_strClave) {
    if (!m_objParametrosINI) return Str();
    return m_objParametrosINI->strString(p_strClave);
}

// A value that CInt refuses gives 0, so a caller cannot tell bad text, a real 0 and an unread INI
// apart.
int16_t clsControl::intParametroINI(const Str& p_strClave) {
    if (!m_objParametrosINI) return 0;
    return rt::trapLeave<int16_t>(0, [&] { return rt::CInt(m_objParametrosINI->strString(p_strClave)); });
}

int16_t clsControl::intNumParametrosINI() {
    if (!m_objParametrosINI) return 0;
    return m_objParametrosINI->intCount();
}

// Returns false as soon as a required parameter fails, leaving whatever was set up to then. The
// INI path is stored before its existence is tested, and later writers such as CodigoErrorArranque
// test it again. The order matters: a fallback log first, then the keys, the data file, the real
// log and only then the optional switches.
bool clsControl::booLeer_ParametrosINI(const Str& p_strArchivoINI, const std::optional<Str>& p_strExt_Internet) {
    // Until the run INI names its own log, lines go beside the program.
    rt::resume([&] {
        m_strNf_Log_Errores = strAddBS(rt::App::Path()) + u"ERROREXE.LOG";
        Main_Codigo::booBorrarFichero(m_strNf_Log_Errores);
    });

    if (booStrVacio(p_strArchivoINI)) return false;
    m_strNf_ParametrosINI = Main_Codigo::strResolverRuta(p_strArchivoINI);
    if (!FuncionesBasicas::booExisteFile(m_strNf_ParametrosINI)) return false;

    std::vector<Str> claves;
    const int16_t n = FuncionesBasicas::INI_intLeerSeccion(m_strNf_ParametrosINI, kSeccion, claves);
    if (n <= 0) return false;
    // Keys are counted from 1 and the vector from 0, hence the i - 1. The loop is bounded by both
    // the reported count and the vector's size, and a key that fails is skipped without losing the
    // rest.
    for (int16_t i = 1; i <= n && i <= static_cast<int16_t>(claves.size()); ++i) {
        rt::resume([&] {
            const Str& clave = claves[static_cast<size_t>(i - 1)];
            // The values are paths above all, and a path cut where the
            // ordinary read stops names another file: read them whole.
            objParametrosINI()->booAddString(
                clave, FuncionesBasicas::INI_strLeerStringEntero(m_strNf_ParametrosINI, kSeccion, clave, Str()));
        });
    }

    // From here until the run's own log is accepted, messages go to ERROREXE.LOG in the program
    // folder.
    m_strNf_Datos_In = strParametroINI(u"FICHERODATOS");
    if (booStrVacio(m_strNf_Datos_In)) {
        booLog_Escribir(u"Error leyendo parametro FICHERODATOS");
        return false;
    }

    const Str errores = strParametroINI(u"FICHEROERRORES");
    if (!ZEV_FIC::booEsDirectorio(ZEV_FIC::strExtraerRuta(errores))) {
        ui::MsgBox(u"Ruta de fichero de errores incorrecta", ui::vbCritical, u"ERROR");
        return false;
    }
    // The log is emptied below: a name that reaches the run INI, the data
    // file or a folder is no log of its own and is refused like one that
    // cannot be created.
    auto ajeno = [&] {
        // An error while comparing counts as a foreign file, so a name that cannot be checked is
        // refused. This test has to run before booAsegurarFichero and the deletion below, or the
        // run could empty its own INI or data.
        return rt::trapLeave(true, [&] {
            return ZEV_FIC::booEsDirectorio(errores) || rt::sameFile(errores, m_strNf_ParametrosINI) ||
                   rt::sameFile(errores, Main_Codigo::strResolverRuta(m_strNf_Datos_In));
        });
    };
    if (booStrVacio(errores) || ajeno() || !Main_Codigo::booAsegurarFichero(errores)) {
        booLog_Escribir(u"Error leyendo parametro FICHEROERRORES");
        return false;
    }
    // Each run starts an empty log.
    Main_Codigo::booBorrarFichero(errores);
    // The switch to the new log waits until the name has passed every test, so that the refusals
    // above are still written to the fallback log.
    m_strNf_Log_Errores = errores;

    m_strNF_Internet = strParametroINI(u"FICHEROINTERNET");
    if (!booStrVacio(m_strNF_Internet)) {
        m_booModoInternet = true;
        // The last four characters are compared with a point and the expected extension: for "txt"
        // the name has to end in ".txt", in that same case. Without an expected extension any name
        // is accepted.
        if (p_strExt_Internet && rt::Right(m_strNF_Internet, 4) != u"." + *p_strExt_Internet) {
            booLog_Escribir(u"Error leyendo parametro FICHEROINTERNET");
            return false;
        }
    }

    rt::resume([&] {
        clsValNumero validador;
        m_intNum_Copias_Adm = 0;
        validador.strValor(strParametroINI(u"COPIASADMINISTRACION"));
        // One copy whatever the number.
        if (validador.booVal_Correcto()) m_intNum_Copias_Adm = 1;
        // The count starts at 0 and is replaced only when the text converts and the validator
        // accepts it. The inner trap means that a bad COPIASINTERESADO leaves 0 here without
        // touching the administration count set above.
        m_intNum_Copias_Int = 0;
        rt::resume([&] {
            const int16_t copias = rt::CInt(strParametroINI(u"COPIASINTERESADO"));
            validador.strValor(numero(copias));
            if (validador.booVal_Correcto()) m_intNum_Copias_Int = rt::CInt(validador.dblValor_Entero());
        });
    });

    m_strImpresora = strParametroINI(u"IMPRESORA");
    const Str idioma = strParametroINI(u"IDIOMA");
    // Only the first letter is kept, so "Castellano" becomes "C". An absent value leaves the
    // language as it was.
    if (!idioma.empty()) m_strIdioma = rt::Left(idioma, 1);

    const bool resultado = true;

    // The comparison is exact, and each switch reacts to one value only. Anything else, including
    // an absent key or a lowercase "s", leaves the field at its default.
    auto es = [&](const char16_t* clave, const char16_t* valor) { return strParametroINI(clave) == valor; };
    if (es(u"DESARROLLO", u"S")) m_booDesarrollo = true;
    if (es(u"VDM", u"S")) m_booVdm = true;
    // An inactive window ignores Mostrar and Actualizar, so the rest of the run can go on calling
    // them without testing this switch.
    if (es(u"MOSTRARVENTANA", u"N")) rt::resume([&] { objVentana()->booActivo(false); });
    if (es(u"BOTONCANCELAR", u"N")) m_booBotonCancelar = false;
    if (es(u"MOSTRARNUMERODECLARACION", u"N")) m_booMostrar_Numero_Declaracion = false;
    if (es(u"OFICIAL", u"N")) m_booOficial = false;
    m_strCopiaSalida = strParametroINI(u"COPIASALIDA");
    if (es(u"PONERNCOPIAS", u"N")) m_booPonerNCopias = false;
    if (es(u"LOGINICIO", u"N")) m_booEmitir_Log_Inicio = false;
    if (es(u"LOGRESUMEN", u"N")) m_booEmitir_Log_Resumen = false;
    if (es(u"LOGIMPCORRECTA", u"N")) m_booEmitir_Log_ImpCorrecta = false;
    if (es(u"ERRORGRAVEACTIVO", u"N")) m_booMarcarGrave = false;
    if (es(u"FORMATODATOS", u"ASCII")) m_booFormatoASCII = true;

    // Three cases: an empty value keeps the default, N turns the copies off, and any other text
    // turns them on and is itself the destination folder. COPIADEBUG=S would thus copy into a
    // folder called S.
    const Str debug = strParametroINI(u"COPIADEBUG");
    if (!debug.empty()) {
        if (debug == u"N") {
            m_booCopiaDebug = false;
        } else {
            m_booCopiaDebug = true;
            m_strDirDebug = debug;
        }
    }
    if (m_booCopiaDebug) {
        rt::resume([&] { Main_Codigo::CopiarSustituyendo(m_strNf_Datos_In, m_strDirDebug, u"vdmdat.txt"); });
        rt::resume([&] { Main_Codigo::CopiarSustituyendo(m_strNf_ParametrosINI, m_strDirDebug, u"vdmpar.txt"); });
    }
    return resultado;
}

// The file is opened and closed for each line, so earlier lines are already on disk if the run
// dies and the log is free to be copied. An empty record is refused, which is also how a failed
// strRegistro_Log ends up writing nothing.
bool clsControl::booLog_Escribir(const Str& p_strRegistro) {
    if (p_strRegistro.empty()) return false;
    return rt::trapLeave(false, [&] {
        rt::FileGuard log = rt::FileGuard::open(m_strNf_Log_Errores, rt::OpenMode::Append);
        rt::Print(log.number(), p_strRegistro);
        log.reset();
        return true;
    });
}

rt::Ref<clsListaErrores> clsControl::objListaErrores() {
    if (!m_objListaErrores) m_objListaErrores = rt::makeRef<clsListaErrores>();
    return m_objListaErrores;
}

rt::Ref<clsFormato> clsControl::objFormato_Log() {
    if (!m_objFormato_Log) m_objFormato_Log = rt::makeRef<clsFormato>();
    return m_objFormato_Log;
}

// When the component cannot be created the result is null and the next call tries again, so
// callers have to test it. objDatos_Out works the same way.
rt::Ref<TORVALEN_SVC::_clsPDF> clsControl::objPDF() {
    if (!m_objPDF) {
        m_objPDF = rt::trapLeave<rt::Ref<TORVALEN_SVC::_clsPDF>>({}, [] {
            return com::createObject<TORVALEN_SVC::_clsPDF>(TORVALEN_SVC::CLSID_clsPDF);
        });
    }
    return m_objPDF;
}

// Looks the key up in the catalogue, publishes the external code if the entry is grave, and logs
// it. The result says only whether the entry is grave: false also covers a catalogue that is not
// loaded and an unknown key, so it does not mean that a line was written.
bool clsControl::booError_Logico(const Str& p_strClave, const std::optional<Str>& p_strDescripcion,
                                 const std::optional<Str>& p_strInicio) {
    if (!objListaErrores()->booCargado()) return false;

    // The description of the record: the entry's text, a blank and the
    // given description, all after the given prefix.
    auto descripcion = [&](const Str& texto) {
        // With the text "Falta campo", the description "NIF" and the prefix "Linea 3" the result
        // is "Linea 3 Falta campo NIF". A blank text gets no extra separating blank before the
        // description.
        Str valor = texto;
        if (p_strDescripcion) valor = (rt::Trim(texto).empty() ? texto : texto + u" ") + *p_strDescripcion;
        if (p_strInicio) valor = *p_strInicio + u" " + valor;
        return valor;
    };

    bool grave = false;
    rt::Ref<clsMiError> error;
    const bool hecho = rt::resume([&] {
        error = objListaErrores()->objError(p_strClave);
        if (!error) rt::raise(91);
        grave = error->booGrave();
        // A grave entry reaches the INI whatever m_booMarcarGrave says; that switch decides only
        // whether the return is marked as failed. m_booCodigoDeclaracion tells
        // Declaracion_Terminar that this return already has its code.
        if (grave) {
            FuncionesBasicas::INI_intEscribirString(m_strNf_ParametrosINI, kSeccion, u"CODIGOERROR",
                                                    error->strClave_Externa());
            m_booCodigoErrorEscrito = true;
            m_booCodigoDeclaracion = true;
            if (m_booMarcarGrave) m_booError_Grave = true;
        }
        booLog_Escribir(strRegistro_Log(u"E01", error->strClave_Externa(), error->strGrupo(),
                                        descripcion(error->strDescripcion())));
    });
    if (!hecho) {
        // The error is copied before the message box is shown, because the trapped calls that
        // follow may change the shared error object.
        const rt::ErrObject e = rt::Err();
        rt::resume([&] {
            ui::MsgBox(u"[" + numero(e.Number) + u"]:" + e.Description, ui::vbOKOnly,
                       u"[CONTR10]booError_Logico");
        });
        // A key the catalogue does not hold still leaves its trace: the
        // key in place of the external code.
        if (!error) {
            rt::Err().Clear();
            rt::resume([&] { booLog_Escribir(strRegistro_Log(u"E01", p_strClave, Str(), descripcion(Str()))); });
            return false;
        }
    }
    return grave;
}

// Builds one record from the layout registered under the key: each field is given a value by its
// name, and names not listed here take the layout's default. Any failure shows a message and
// returns an empty string.
Str clsControl::strRegistro_Log(const Str& p_strClave, const Str& p_strCodigo, const Str& p_strGrupo,
                                const Str& p_strDescripcion) {
    Str registro;
    const bool hecho = rt::resume([&] {
        rt::Ref<clsRegistroFormato> formato = objFormato_Log()->objRegistro_Clave(p_strClave);
        if (!formato) rt::raise(91);
        // The record starts as blanks of its full length, so that a field left unfilled shows
        // blanks and not text from the record built before.
        formato->strReg_Activo(rt::Space(formato->lngLongitud()));
        rt::Ref<rt::Collection> campos = formato->colCampos();
        if (!campos) rt::raise(91);
        for (const rt::Variant& item : *campos) {
            rt::Ref<clsCampoFormato> campo = item.objectAs<clsCampoFormato>();
            const Str nombre = campo->strNombre();
            rt::Variant valor;
            // Messages logged outside a return, such as those at the start of the run, have no
            // open declaration, and their reference field is then empty.
            if (nombre == u"E01_NUM_DECLARACION")
                valor = numero(m_lngNumero_Declaracion_En_Proceso);
            else if (nombre == u"E01_REFERENCIA")
                valor = m_objDeclaracion ? m_objDeclaracion->strReferencia_Externa() : Str();
            else if (nombre == u"E01_CODIGO")
                valor = p_strCodigo;
            else if (nombre == u"E01_GRAVE_AVISO")
                valor = p_strGrupo;
            else if (nombre == u"E01_DESCRIPCION")
                valor = p_strDescripcion;
            else
                valor = campo->strValor_Defecto();
            if (valor.IsNull()) {
                // What the layouts trapped was dealt with there.
                rt::Err().Clear();
                // Error_Desarrollo prefers a pending error to the text it is given, so the clear
                // above is what lets the field name reach the screen.
                Error_Desarrollo(u"[strRegistro_Log]", u" Campo sin tratar, " + campo->strNombre());
            }
            formato->booAlojar_Valor(campo, valor);
        }
        registro = formato->strReg_Activo();
    });
    if (!hecho) {
        const rt::ErrObject e = rt::Err();
        rt::resume([&] {
            ui::MsgBox(e.Description + u" ( " + numero(e.Number) + u" )", ui::vbOKOnly,
                       u"[CONTR10]strRegistro_Log");
        });
        return Str();
    }
    return registro;
}

// Needs the INI path already read. It marks the run as unfinished with code 0, so that values left
// by an earlier run are not taken for this one's, and resets the counters.
void clsControl::ProcesoDatos_Iniciar() {
    m_booProcesoEnCurso = true;
    rt::resume([&] {
        FuncionesBasicas::INI_intEscribirString(m_strNf_ParametrosINI, kSeccion, u"FINPROCESO", u"N");
        FuncionesBasicas::INI_intEscribirString(m_strNf_ParametrosINI, kSeccion, u"CODIGOERROR", u"0");
    });
    // While this is false CodigoErrorArranque may still replace the 0 just written; the first code
    // stored closes that door.
    m_booCodigoErrorEscrito = false;
    m_lngNumero_Declaracion_En_Proceso = 0;
    m_intProcesadas = 0;
    m_intImpresas = 0;
    m_intNo_Impresas = 0;
    rt::resume([&] { objVentana()->booBoton_Cancelar(m_booBotonCancelar); });
    if (m_booEmitir_Log_Inicio) {
        rt::resume([&] {
            const rt::Date ahora = rt::Now();
            // Pads to two digits with zeros on the left, so hour 7 is logged as 07.
            auto dos = [](int32_t n) { return FuncionesBasicas::strAlinNumeroDer(numero(n), 2, u"0"); };
            const Str fecha = dos(rt::Day(ahora)) + u"/" + dos(rt::Month(ahora)) + u"/" +
                              FuncionesBasicas::strAlinNumeroDer(numero(rt::Year(ahora)), 4, u"0");
            const Str hora = dos(rt::Hour(ahora)) + u":" + dos(rt::Minute(ahora)) + u":" + dos(rt::Second(ahora));
            // The key G1 is logged twice, once with the moment of starting and once with the data
            // file's name. Neither line appears unless the catalogue is loaded before the run
            // starts.
            booError_Logico(u"G1", fecha + u" , " + hora);
        });
        rt::resume([&] { booError_Logico(u"G1", m_strNf_Datos_In); });
    }
}

// The end mark goes last, after the attempt to copy the output, so that a reader of the INI does
// not see S while the copy is still under way. A failed step does not stop the following ones.
void clsControl::ProcesoDatos_Finalizar() {
    rt::resume([&] {
        if (m_booGenerarSalida && !m_strCopiaSalida.empty()) rt::FileCopy(strNf_Datos_Out(), m_strCopiaSalida);
    });
    m_booProcesoEnCurso = false;
    // This refresh handles waiting window events and logs a cancellation that had not been noticed
    // yet.
    rt::resume([&] { Ventana_Actualizar(); });
    rt::resume([&] { objVentana()->Ocultar(); });
    rt::resume([&] {
        if (FuncionesBasicas::booExisteFile(m_strNf_ParametrosINI))
            FuncionesBasicas::INI_intEscribirString(m_strNf_ParametrosINI, kSeccion, u"FINPROCESO", u"S");
    });
}

void clsControl::Declaracion_Iniciar() {
    rt::resume([&] {
        m_objDeclaracion.reset();
        m_objDeclaracion = rt::makeRef<clsCabeceraDeclaracion>();
    });
    rt::resume([&] {
        clsReferencia referencia;
        referencia.intLongitud(32);
        m_objDeclaracion->strReferencia_Interna(referencia.strValor());
        m_objDeclaracion->strReferencia_Impresion(referencia.strValor());
    });
    // The number rises even if the header could not be created. It is 1 for the first return of
    // the run, and log lines written from now on carry it.
    ++m_lngNumero_Declaracion_En_Proceso;
    rt::resume([&] { m_intProcesadas = rt::CInt(static_cast<double>(m_lngNumero_Declaracion_En_Proceso)); });
    // Both marks belong to one return; left set, they would make the next one count as not printed
    // or hide that it has no code of its own.
    m_booError_Grave = false;
    m_booCodigoDeclaracion = false;
}

// Counts the return as printed or not, but only when printing was asked for. The declaration is
// released at the very end because the G5 and G6 lines still take their reference from it.
void clsControl::Declaracion_Terminar() {
    if (m_booGenerarPDF) {
        rt::resume([&] {
            if (m_objPDF) m_objPDF->Borrar();
        });
    }
    if (m_booGenerarImpreso) {
        rt::resume([&] {
            // A cancelled return was not printed, whatever the grave switch.
            if (m_booError_Grave || booProceso_Cancelado()) {
                ++m_intNo_Impresas;
                // If G6 is itself grave, this call stores its code and sets
                // m_booCodigoDeclaracion, and the block below is skipped. Otherwise that block
                // stores the G6 code directly, unless an earlier grave error already gave this
                // return one.
                booError_Logico(u"G6");
                // The outcome must say the return was not printed even when
                // no grave code did.
                if (!m_booCodigoDeclaracion) {
                    rt::Ref<clsMiError> g6 = objListaErrores()->objError(u"G6");
                    if (g6) {
                        FuncionesBasicas::INI_intEscribirString(m_strNf_ParametrosINI, kSeccion, u"CODIGOERROR",
                                                                g6->strClave_Externa());
                        m_booCodigoErrorEscrito = true;
                    }
                }
            } else {
                ++m_intImpresas;
                if (m_booEmitir_Log_ImpCorrecta) booError_Logico(u"G5");
            }
        });
    }
    m_objDeclaracion.reset();
}

void clsControl::Ventana_Actualizar() {
    rt::resume([&] { objVentana()->Actualizar(); });
    // Cancellation is tested after the refresh because the click is delivered while the window
    // handles its events. The flag keeps G12 to one line however often this is called, and it is
    // set even if logging fails.
    if (booProceso_Cancelado() && !m_booCancelacionRegistrada) {
        rt::resume([&] { booError_Logico(u"G12"); });
        m_booCancelacionRegistrada = true;
    }
}

bool clsControl::booProceso_Cancelado() {
    return rt::trapLeave(false, [&] { return objVentana()->booCancelado(); });
}

rt::Ref<TORVALEN_SVC::_clsFicTemporal> clsControl::objDatos_Out() {
    if (!m_objDatos_Out) {
        m_objDatos_Out = rt::trapLeave<rt::Ref<TORVALEN_SVC::_clsFicTemporal>>({}, [] {
            return com::createObject<TORVALEN_SVC::_clsFicTemporal>(TORVALEN_SVC::CLSID_clsFicTemporal);
        });
    }
    return m_objDatos_Out;
}

rt::Ref<clsFormProceso> clsControl::objVentana() {
    if (!m_objVentana) m_objVentana = rt::makeRef<clsFormProceso>();
    return m_objVentana;
}

// Asking for the path creates the temporary file object if there is none yet. An empty string
// means that it could not be created or gave no path.
Str clsControl::strNf_Datos_Out() {
    return rt::trapLeave<Str>(Str(), [&] {
        rt::Ref<TORVALEN_SVC::_clsFicTemporal> t = objDatos_Out();
        return t ? t->strGetTempPath() : Str();
    });
}

// For failures that have no code yet: one already stored is kept, since it is closer to the cause.
// The flag is set only after the write, so a failed attempt can be repeated.
void clsControl::CodigoErrorArranque(const Str& p_strCodigo) {
    if (m_booCodigoErrorEscrito) return;
    rt::resume([&] {
        if (!booStrVacio(m_strNf_ParametrosINI) && FuncionesBasicas::booExisteFile(m_strNf_ParametrosINI)) {
            FuncionesBasicas::INI_intEscribirString(m_strNf_ParametrosINI, kSeccion, u"CODIGOERROR", p_strCodigo);
            m_booCodigoErrorEscrito = true;
        }
    });
}

void clsControl::Error_Desarrollo(const Str& p_strOrigen, const Str& p_strDescripcion) {
    rt::resume([&] {
        const rt::ErrObject& e = rt::Err();
        if (e.Number != 0)
            ui::MsgBox(e.Description + u" (" + numero(e.Number) + u")", ui::vbInformation, p_strOrigen);
        else
            ui::MsgBox(p_strDescripcion, ui::vbInformation, p_strOrigen);
    });
}

}  // namespace torvalen
