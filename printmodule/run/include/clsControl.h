// The run control object: the settings of a run read from the run INI, the
// error log and the logical errors written into it, and the service objects
// the run owns (error catalogue, log layouts, barcode generator).  The
// record road reports its logical errors here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TORVALEN_SVC.h"
#include "clsCabeceraDeclaracion.h"
#include "clsFormProceso.h"
#include "clsFormato.h"
#include "clsListaErrores.h"
#include "clsListaStrings.h"
#include "rt/object.h"

namespace torvalen {

class clsControl : public virtual rt::Object {
public:
    using Str = std::u16string;

    // Defaults of the settings; failures are ignored.
    clsControl();
    // Writes FINPROCESO = "S" into the run INI when it still exists, deletes
    // the barcode images and makes the debug copy of the log.
    ~clsControl() override;

    // Public variables.
    bool booDesarrollo() const { return m_booDesarrollo; }
    void booDesarrollo(bool v) { m_booDesarrollo = v; }
    bool booVdm() const { return m_booVdm; }
    void booVdm(bool v) { m_booVdm = v; }
    Str strIdioma() const { return m_strIdioma; }
    void strIdioma(const Str& v) { m_strIdioma = v; }
    bool booOficial() const { return m_booOficial; }
    void booOficial(bool v) { m_booOficial = v; }
    int16_t intNum_Copias_Adm() const { return m_intNum_Copias_Adm; }
    void intNum_Copias_Adm(int16_t v) { m_intNum_Copias_Adm = v; }
    int16_t intNum_Copias_Int() const { return m_intNum_Copias_Int; }
    void intNum_Copias_Int(int16_t v) { m_intNum_Copias_Int = v; }
    bool booPonerNCopias() const { return m_booPonerNCopias; }
    void booPonerNCopias(bool v) { m_booPonerNCopias = v; }
    bool booMostrar_Numero_Declaracion() const { return m_booMostrar_Numero_Declaracion; }
    void booMostrar_Numero_Declaracion(bool v) { m_booMostrar_Numero_Declaracion = v; }
    bool booEmitir_Log_Inicio() const { return m_booEmitir_Log_Inicio; }
    void booEmitir_Log_Inicio(bool v) { m_booEmitir_Log_Inicio = v; }
    bool booEmitir_Log_ImpCorrecta() const { return m_booEmitir_Log_ImpCorrecta; }
    void booEmitir_Log_ImpCorrecta(bool v) { m_booEmitir_Log_ImpCorrecta = v; }
    bool booEmitir_Log_Resumen() const { return m_booEmitir_Log_Resumen; }
    void booEmitir_Log_Resumen(bool v) { m_booEmitir_Log_Resumen = v; }
    Str strProcesadas() const { return m_strProcesadas; }
    void strProcesadas(const Str& v) { m_strProcesadas = v; }
    Str strImpresas() const { return m_strImpresas; }
    void strImpresas(const Str& v) { m_strImpresas = v; }
    Str strNoImpresas() const { return m_strNoImpresas; }
    void strNoImpresas(const Str& v) { m_strNoImpresas = v; }
    bool booGenerarImpreso() const { return m_booGenerarImpreso; }
    void booGenerarImpreso(bool v) { m_booGenerarImpreso = v; }
    // The return in process is gravely wrong.
    bool booError_Grave() const { return m_booError_Grave; }
    void booError_Grave(bool v) { m_booError_Grave = v; }

    bool booModoInternet() const { return m_booModoInternet; }
    bool booFormatoASCII() const { return m_booFormatoASCII; }
    bool booGenerarSalida() const { return m_booGenerarSalida; }
    bool booGenerarPDF() const { return m_booGenerarPDF; }
    // Both ignored while a run is in progress.
    void booGenerarPDF(bool p_booGenerar);
    void booGenerarSalida(bool p_booGenerar);

    // Reads section "Parametros" of the run INI into objParametrosINI and
    // the settings.  False when the INI is missing or empty, or the data
    // file, the error log or the internet file name is not usable.
    bool booLeer_ParametrosINI(const Str& p_strArchivoINI,
                               const std::optional<Str>& p_strExt_Internet = std::nullopt);

    int16_t intImpresas() const { return m_intImpresas; }
    int16_t intNo_Impresas() const { return m_intNo_Impresas; }
    int16_t intProcesadas() const { return m_intProcesadas; }

    // End of a run: the lock cleared, the window refreshed and hidden,
    // FINPROCESO = "S" while the run INI exists.
    void ProcesoDatos_Finalizar();
    // Start of a run: the lock set, FINPROCESO = "N" and CODIGOERROR = "0",
    // the counters cleared, the two "G1" records.
    void ProcesoDatos_Iniciar();

    Str strImpresora() const { return m_strImpresora; }
    void strImpresora(const Str& p_strImpresora) { m_strImpresora = p_strImpresora; }
    Str strNF_Internet() const { return m_strNF_Internet; }
    void strNF_Internet(const Str& p_strNF) { m_strNF_Internet = p_strNF; }

    // Refreshes the progress window; the first refresh after a confirmed
    // cancel logs "G12".
    void Ventana_Actualizar();
    bool booProceso_Cancelado();
    // Start of a return: a new header with two fresh references, the return
    // counted, booError_Grave cleared.
    void Declaracion_Iniciar();
    // End of a return: the barcode images deleted, the return counted and
    // logged as printed or not, the header released.
    void Declaracion_Terminar();
    // The services library's temporary-file object, made on first use; none
    // when it cannot be made.
    rt::Ref<TORVALEN_SVC::_clsFicTemporal> objDatos_Out();
    rt::Ref<clsFormProceso> objVentana();

    void lngNumero_Declaracion_En_Proceso(int32_t p_intNum) { m_lngNumero_Declaracion_En_Proceso = p_intNum; }
    int32_t lngNumero_Declaracion_En_Proceso() const { return m_lngNumero_Declaracion_En_Proceso; }

    void strNf_Datos_In(const Str& p_strNf_Datos) { m_strNf_Datos_In = p_strNf_Datos; }
    void strNf_Log_Errores(const Str& p_strNF) { m_strNf_Log_Errores = p_strNF; }
    Str strNf_Log_Errores() const { return m_strNf_Log_Errores; }
    // The temporary folder of objDatos_Out; empty on a failure.
    Str strNf_Datos_Out();
    void strNf_ParametrosINI(const Str& p_strNf_Parametros) { m_strNf_ParametrosINI = p_strNf_Parametros; }
    Str strNf_ParametrosINI() const { return m_strNf_ParametrosINI; }
    Str strNf_Datos_In() const { return m_strNf_Datos_In; }

    // Log layouts ("E01"), made on first use.
    rt::Ref<clsFormato> objFormato_Log();
    // Appends one line and CR LF to the error log; false for an empty line
    // or when the log cannot be written.
    bool booLog_Escribir(const Str& p_strRegistro);
    // Error catalogue, made on first use.
    rt::Ref<clsListaErrores> objListaErrores();
    // Header of the return in process, or none.
    rt::Ref<clsCabeceraDeclaracion> objDeclaracion() const { return m_objDeclaracion; }
    // The run's barcode generator, made on first use through the component
    // runtime; none when it cannot be made.
    rt::Ref<TORVALEN_SVC::_clsPDF> objPDF();

    // Logs the logical error of the catalogue key as an "E01" record and
    // answers whether it is grave; a grave one also writes CODIGOERROR and,
    // unless ERRORGRAVEACTIVO is "N", sets booError_Grave.  False, with
    // nothing done, while the catalogue is not loaded.
    bool booError_Logico(const Str& p_strClave, const std::optional<Str>& p_strDescripcion = std::nullopt,
                         const std::optional<Str>& p_strInicio = std::nullopt);
    // A message for the developer: always shown, never logged.  The error
    // in progress, when there is one, else the description.
    void Error_Desarrollo(const Str& p_strOrigen, const Str& p_strDescripcion);

    // Every key of section "Parametros" with its value, made on first use.
    rt::Ref<clsListaStrings> objParametrosINI();
    Str strParametroINI(const Str& p_strClave);
    int16_t intParametroINI(const Str& p_strClave);
    int16_t intNumParametrosINI();

    // Gives the run a generator of its own choosing (none makes the next
    // objPDF create one).
    void objPDF(const rt::Ref<TORVALEN_SVC::_clsPDF>& p_objPDF) { m_objPDF = p_objPDF; }
    // Whether this object has written a code other than "0" into
    // CODIGOERROR, so that the outcome of a run that stopped says why.
    bool booCodigoErrorEscrito() const { return m_booCodigoErrorEscrito; }
    // Writes a code of the start-up into CODIGOERROR while the run INI
    // exists and no other code has been written.
    void CodigoErrorArranque(const Str& p_strCodigo);

private:
    friend struct clsControlPrueba;

    // The "E01" record of a logical error; empty when it cannot be built.
    Str strRegistro_Log(const Str& p_strClave, const Str& p_strCodigo, const Str& p_strGrupo,
                        const Str& p_strDescripcion);

    bool m_booDesarrollo = false;
    bool m_booVdm = false;
    Str m_strIdioma = u"C";
    bool m_booOficial = true;
    int16_t m_intNum_Copias_Adm = 0;
    int16_t m_intNum_Copias_Int = 0;
    bool m_booPonerNCopias = true;
    bool m_booMostrar_Numero_Declaracion = true;
    bool m_booEmitir_Log_Inicio = true;
    bool m_booEmitir_Log_ImpCorrecta = true;
    bool m_booEmitir_Log_Resumen = true;
    Str m_strProcesadas;
    Str m_strImpresas;
    Str m_strNoImpresas;
    bool m_booGenerarImpreso = true;
    bool m_booError_Grave = false;

    Str m_strNf_ParametrosINI;
    rt::Ref<clsListaStrings> m_objParametrosINI;
    Str m_strNf_Datos_In;
    Str m_strNf_Log_Errores;
    Str m_strNF_Internet;
    bool m_booModoInternet = false;
    Str m_strImpresora;
    Str m_strCopiaSalida;
    bool m_booBotonCancelar = true;
    bool m_booMarcarGrave = true;
    bool m_booFormatoASCII = false;
    // Debug copies hold the taxpayer's data: only when the run asks.
    bool m_booCopiaDebug = false;
    Str m_strDirDebug;
    bool m_booGenerarSalida = true;
    bool m_booGenerarPDF = true;
    bool m_booProcesoEnCurso = false;

    int32_t m_lngNumero_Declaracion_En_Proceso = 0;
    int16_t m_intProcesadas = 0;
    int16_t m_intImpresas = 0;
    int16_t m_intNo_Impresas = 0;

    rt::Ref<clsListaErrores> m_objListaErrores;
    rt::Ref<clsFormato> m_objFormato_Log;
    rt::Ref<clsCabeceraDeclaracion> m_objDeclaracion;
    rt::Ref<TORVALEN_SVC::_clsPDF> m_objPDF;
    rt::Ref<TORVALEN_SVC::_clsFicTemporal> m_objDatos_Out;
    rt::Ref<clsFormProceso> m_objVentana;
    bool m_booCancelacionRegistrada = false;
    bool m_booCodigoErrorEscrito = false;
    // A grave code has been written since the return began.
    bool m_booCodigoDeclaracion = false;
};

}  // namespace torvalen
