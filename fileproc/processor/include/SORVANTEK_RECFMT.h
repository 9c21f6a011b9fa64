// Public interfaces and class identifiers of SORVANTEK_RECFMT, the record-format
// processor.  Members are declared in slot order; callers create the classes
// by class identifier through the component runtime:
//     auto f = com::createObject<SORVANTEK_RECFMT::_clsFPFichero>(SORVANTEK_RECFMT::CLSID_clsFPFichero);
// Collections are the runtime's keyed collections; record types and fields
// travel in them as objects (their interfaces below).
#pragma once

#include <cstdint>
#include <string>

#include "com/com.h"
#include "rt/collection.h"
#include "rt/number.h"
#include "rt/variant.h"

namespace SORVANTEK_RECFMT {

using Str = std::u16string;

// ---- Custom formats ---------------------------------------------------------
// A custom format is an INI file of record types ("Formato01"...), each a list
// of fixed-width "NUM" or "TXT" fields ("Formato01_Campo01"...); key fields
// identify a record's type by their default values.

// One field of a custom record type.  Every member is the caller's to read
// and change.
class _clsFPCampo : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{6257050D-6069-434E-A8DC-454EFFBFA480}");
    virtual Str strNombre() const = 0;
    virtual void strNombre(const Str& value) = 0;
    virtual Str strDescripcionCAS() const = 0;
    virtual void strDescripcionCAS(const Str& value) = 0;
    virtual Str strDescripcionEUS() const = 0;
    virtual void strDescripcionEUS(const Str& value) = 0;
    // "NUM" or "TXT"; any other text makes a field never validated, padded or cut.
    virtual Str strTipo() const = 0;
    virtual void strTipo(const Str& value) = 0;
    virtual int32_t lngPosicionInicial() const = 0;
    virtual void lngPosicionInicial(int32_t value) = 0;
    virtual int32_t lnglongitud() const = 0;
    virtual void lnglongitud(int32_t value) = 0;
    virtual int32_t lngLongitudMaxima() const = 0;
    virtual void lngLongitudMaxima(int32_t value) = 0;
    virtual Str strValorDefecto() const = 0;
    virtual void strValorDefecto(const Str& value) = 0;
    virtual Str strTag() const = 0;
    virtual void strTag(const Str& value) = 0;
    virtual bool booImportable() const = 0;
    virtual void booImportable(bool value) = 0;
    virtual bool booModificable() const = 0;
    virtual void booModificable(bool value) = 0;
    virtual bool booObligatorio() const = 0;
    virtual void booObligatorio(bool value) = 0;
    virtual bool booClave() const = 0;
    virtual void booClave(bool value) = 0;
    virtual int32_t lngContador() const = 0;
    virtual void lngContador(int32_t value) = 0;
    virtual int32_t lngNumero() const = 0;
    virtual void lngNumero(int32_t value) = 0;
    // Writes / reads the field's section (p_strClaveFormato + "_Campo" + number).
    virtual bool booGuardar(const Str& p_strFichero, const Str& p_strClaveFormato, int32_t p_lngNumero) = 0;
    virtual bool booCargar(const Str& p_strFichero, const Str& p_strClaveFormatoINI, int32_t p_lngNumero) = 0;
    // The field's slice of the record, unchanged; "" when it has none.
    virtual Str strExtraerValor(const Str& p_strRegistro) = 0;
    // The comparable form of a value: a "NUM" as its number, a "TXT" trimmed
    // and upper-cased.
    virtual Str strValorClave(const Str& p_strValor) = 0;
    virtual bool booValidar(const Str& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo) = 0;
    // The value under the field's name brought to the field's width.
    virtual Str strObtenerValorSalida(const rt::Ref<rt::Collection>& p_colValores) = 0;
    // Appends the field's eleven grid items.
    virtual void ObtenerDatosCampo(const rt::Ref<rt::Collection>& p_colValores) = 0;
    virtual int32_t lngPosicionFinal() const = 0;

protected:
    ~_clsFPCampo() override = default;
};

// One custom record type: its fields, key fields and record length.
class _clsFPFormato : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{6C2E3A4F-C464-4E3D-85BA-373D2D943DA1}");
    virtual Str strNombre() const = 0;
    virtual void strNombre(const Str& value) = 0;
    virtual Str strDescripcionCAS() const = 0;
    virtual void strDescripcionCAS(const Str& value) = 0;
    virtual Str strDescripcionEUS() const = 0;
    virtual void strDescripcionEUS(const Str& value) = 0;
    virtual int32_t lngNumero() const = 0;
    virtual void lngNumero(int32_t value) = 0;
    // The fields (_clsFPCampo), keyed by name, in field order.
    virtual rt::Ref<rt::Collection> colCampos() const = 0;
    virtual void colCampos(const rt::Ref<rt::Collection>& value) = 0;
    virtual Str strClaveFormatoINI() const = 0;
    virtual bool booGuardar(const Str& p_strFichero, int32_t p_lngNumero) = 0;
    virtual bool booGuardarCampo(const Str& p_strFichero, const rt::Ref<_clsFPCampo>& p_objCampo) = 0;
    virtual bool booCargar(const Str& p_strFichero, int32_t p_lngNumero) = 0;
    virtual void ObtenerValores(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores,
                                bool p_booRecuperarNoImportables = false, bool p_booRecuperarConNombre = false) = 0;
    virtual bool booIdentificarRegistro(const Str& p_strRegistro) = 0;
    // Field numbers, record length and key fields, from the fields as they are.
    virtual void GenerarDatosCalculados() = 0;
    virtual bool booValidar(const rt::Ref<rt::Collection>& p_colDatos, const rt::Ref<rt::Collection>& p_colErrores,
                            bool p_booValidarCamposNoImportables = false,
                            bool p_booValidarCamposObligatorios = false) = 0;
    virtual int32_t lnglongitud() const = 0;
    virtual void ObtenerDatosFormato(const rt::Ref<rt::Collection>& p_colDatos) = 0;

protected:
    ~_clsFPFormato() override = default;
};

class _clsProcesadorFicheros;

// A custom-format INI file: its record types, records read and built by them.
class _clsFPFichero : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{1BEAA019-1201-4976-B824-BD37FBB19AE4}");
    virtual Str strDescripcionCAS() const = 0;
    virtual void strDescripcionCAS(const Str& value) = 0;
    virtual Str strDescripcionEUS() const = 0;
    virtual void strDescripcionEUS(const Str& value) = 0;
    // The record types (_clsFPFormato), keyed by name, in identification order.
    virtual rt::Ref<rt::Collection> colFormatos() const = 0;
    virtual void colFormatos(const rt::Ref<rt::Collection>& value) = 0;
    // The file of the last successful load; "" before one.
    virtual Str strFichero() const = 0;
    virtual bool booCargar(const Str& p_strFichero) = 0;
    virtual bool booGuardarCampo(const Str& p_strFormato, const Str& p_strCampo) = 0;
    virtual bool booModificarCampo(const Str& p_strFormato, rt::Ref<_clsFPCampo>& p_objCampo) = 0;
    virtual bool booGuardar(const Str& p_strFichero) = 0;
    // Values keyed "K_" + counter; no box of its own.
    virtual bool booFTO_MAC(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores,
                            Str& p_strFormato, bool p_booValidar,
                            bool p_booRecuperarValoresNoImportables = false,
                            const rt::Ref<rt::Collection>& p_colErrores = {}) = 0;
    virtual bool booRecuperarValoresRegistro(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores,
                                             Str& p_strFormato, bool p_booValidar,
                                             bool p_booRecuperarValoresNoImportables = false,
                                             const rt::Ref<rt::Collection>& p_colErrores = {},
                                             bool p_booPorContador = false) = 0;
    // Record types made from the table-free formats of a loaded processor.
    virtual bool booImportarFormato(const rt::Ref<_clsProcesadorFicheros>& p_ProcesadorFicheros,
                                    const rt::Ref<rt::Collection>& p_colFormatos = {}) = 0;
    virtual Str strGenerarRegistro(const Str& p_strFormato, const rt::Ref<rt::Collection>& p_colValores) = 0;
    virtual void GenerarDatosCalculados() = 0;
    virtual void ObtenerDatosFormato(const Str& p_strFormato, const rt::Ref<rt::Collection>& p_colDatos) = 0;

protected:
    ~_clsFPFichero() override = default;
};

inline constexpr com::Guid CLSID_clsFPFichero = com::guid("{A3AB4416-0656-495B-A350-F2B1A8EF1253}");
inline constexpr com::Guid CLSID_clsFPFormato = com::guid("{D8A4E174-5D56-4691-8F18-C63CF47878F8}");
inline constexpr com::Guid CLSID_clsFPCampo = com::guid("{9524C9A3-0D3F-4B64-BC5A-F363A67B7015}");


// ---- File processor ---------------------------------------------------------
// A set of record formats loaded from a format-definition file ("|"-separated
// lines, the format code in column 1), and the record operations, listings
// and reports over it.  Every member traps its failures: an information box
// under the member's title, then its failure value.  An optional text passed
// by reference is a pointer (null: left out).
class _clsProcesadorFicheros : public virtual com::IUnknown {
public:
    using Col = rt::Ref<rt::Collection>;
    static constexpr com::Guid IID = com::guid("{84E2A472-DB30-412C-A31B-B132E71476E5}");
    virtual Str strSeparador() const = 0;
    virtual void strSeparador(const Str& value) = 0;
    // The code of the format at that 1-based position; Empty when none.
    virtual rt::Variant strNombreFormato(int16_t p_intFormato) = 0;
    virtual int32_t lngLongitudCampo(const Str& p_strFormato, const Str& p_strTabla, const Str& p_strCampo) = 0;
    virtual int32_t lngContadorCampo(const Str& p_strFormato, const Str& p_strCampo) = 0;
    virtual Str strCUR_FIC(rt::Currency p_curValor, int16_t p_intDecimal, const Str& p_strSeparadorDecimales,
                           bool p_booConsigno) = 0;
    virtual Str strLNG_FIC(int32_t p_lngValor) = 0;
    virtual Str strBOO_FIC_SN(bool p_booValor) = 0;
    virtual Str strBOO_FIC_X(bool p_booValor) = 0;
    virtual bool booFormat_Con_Sin_Tabla(const Col& p_Datos) = 0;
    virtual bool booGridCampos_Formato(const Str& p_strFormato, const Col& p_Lista) = 0;
    virtual void ResumenFormatos(const Col& p_Lista) = 0;
    virtual void InsertarCampoVacio(const Str& p_strFormato, const Str& p_strCampo) = 0;
    virtual bool booABM_Campo(const Str& p_strFormato, const Str& p_strCampo, const Col& p_Datos,
                              bool p_booBorrar) = 0;
    virtual bool booFormatos_Cargar(const Str& p_strFichero) = 0;
    virtual bool booTratarFicheroFor(const Str& p_strFichero) = 0;
    virtual bool booFicheroFor_GuardarCambios() = 0;
    virtual bool booFicheroFor_Guardar(const Str& p_strFichero) = 0;
    virtual bool booFormatos_Guardar(const Str& p_strFichero) = 0;
    virtual bool booAgregarFormato(const Str& p_strFormato) = 0;
    virtual bool booBorrarFormato(const Str& p_strFormato) = 0;
    virtual bool booModificarFormato(const Str& p_strViejo, const Str& p_strNuevo) = 0;
    virtual void ColeccionFormato(const Col& p_Datos) = 0;
    virtual void TratarFicheroDatos(const Str& p_strFichero, const Col& p_Contenedor) = 0;
    virtual bool booDescomponerRegistroDatos(const Str& p_strRegistro, const Col& p_Datos) = 0;
    virtual bool booFTO_COL(const Str& p_strRegistro, const Col& p_Datos) = 0;
    virtual bool booFTO_CamposValoresCOL(const Str& p_strRegistro, const Col& p_Datos,
                                         Str* p_strFormato = nullptr) = 0;
    virtual bool booLstbox_Maestro_For(const Str& p_strFor, const Col& p_Maestro, const Col& p_colList) = 0;
    virtual bool booFTO_MAO(const Str& p_strRegistro, const Col& p_Datos, Str& p_strFormato) = 0;
    virtual bool booFTO_MAC(const Str& p_strRegistro, const Col& p_Datos, Str& p_strFormato) = 0;
    virtual bool booFTO_MAP(const Str& p_strRegistro, const Col& p_Datos) = 0;
    virtual bool booVerificarRegistro(const Str& p_strRegistro, const Col& p_Errores) = 0;
    virtual bool booVerificarRegistro_Extendida(const Str& p_strRegistro, const Col& p_Errores,
                                                Str& p_strFormato) = 0;
    virtual Str strFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                                    int16_t p_intNumFila, Str* p_strFormato = nullptr) = 0;
    virtual bool booFTO_AsignarValor(Str& p_strRegistro, const Str& p_strValor, const Str& p_strNombreCampo,
                                     const Str& p_strTabla, int16_t p_intNumFila, Str* p_strFormato = nullptr) = 0;
    virtual int32_t lngNumFilasTabla(const Str& p_strFormato, const Str& p_strTabla) = 0;
    virtual int32_t lngFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                                        int16_t p_intNumFila) = 0;
    virtual bool booFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre, const Str& p_strTabla,
                                     int16_t p_intNumFila) = 0;
    // p_booImporte not zero: the field holds hundredths.
    virtual rt::Currency curFTO_ExtraerCampo(const Str& p_strRegistro, const Str& p_strNombre,
                                             const Str& p_strTabla, int16_t p_intNumFila,
                                             rt::Currency p_booImporte) = 0;
    // Digits alone hold thousandths; a text with "." or "," reads as written.
    virtual rt::Currency curFTO_ExtraerCampoDecimal(const Str& p_strRegistro, const Str& p_strNombre,
                                                    const Str& p_strTabla, int16_t p_intNumFila) = 0;
    virtual bool booFTO_Validar(const Str& p_strRegistro, const Col& p_Errores) = 0;
    virtual Str strFormato(const Str& p_strReg) = 0;
    virtual Str strCorregirErroresFormato(const Str& p_strRegistro, const Str& p_strFormato,
                                          const Col& p_colModificaciones) = 0;
    virtual bool booFTO_Validar_Extendida(const Str& p_strRegistro, const Col& p_Errores, Str& p_strFormato) = 0;
    virtual bool booFTO_VerificarRegistro(const Str& p_strRegistro, const Col& p_Errores,
                                          const Str& p_strFormato) = 0;
    virtual Str strGenerarRegistro(const Str& p_strRegistro, const Col& p_Datos) = 0;
    virtual Str strGenerarRegistroValDefecto(const Str& p_strTipo) = 0;
    virtual Str strMAVAC_FTO(const Str& p_strTipo) = 0;
    virtual Str strMAO_FTO(const Str& p_strTipo, const Col& p_Datos) = 0;
    virtual Str strMAC_FTO(const Str& p_strTipo, const Col& p_Datos) = 0;
    virtual Str strCOL_FTO(const Str& p_strTipo, const Col& p_Datos) = 0;
    virtual bool booDescomponerRegistro(const Str& p_strRegistro, const Col& p_Datos, const Str& p_strSeparador,
                                        int16_t p_intCampos) = 0;
    virtual bool booFSP_COL(const Str& p_strRegistro, const Col& p_Datos, const Str& p_strSeparador,
                            int16_t p_intCampos) = 0;
    virtual bool booFormato_A_Impresora(const Str& p_strFormato) = 0;
    virtual bool booFormato_A_Fichero(const Str& p_strFormato, const Str& p_strFichero) = 0;
    virtual bool booGenerarImpreso(const Col& p_Datos, bool p_booFinalizarImpreso) = 0;
    virtual bool booCOL_IMP(const Col& p_Datos, bool p_booFinalizarImpreso) = 0;
    virtual bool booGenerarFichero(const Str& p_strFichero, const Col& p_Datos) = 0;
    virtual bool booCOL_FTX(const Str& p_strFichero, const Col& p_Datos, bool p_booSinSaltoL = false) = 0;
    virtual void ListaTiposDeCampo(const Col& p_Col) = 0;
    virtual bool booValidarCampo(const Col& p_Datos, const Col& p_Errores, const Str& p_strCampo) = 0;
    // Always Empty.
    virtual rt::Variant ObtenerDatosFormato(const Str& p_strFormato, const Col& p_Datos) = 0;
    // The live set: the formats keyed by code, in load order.
    virtual Col colFormatos() const = 0;

protected:
    ~_clsProcesadorFicheros() override = default;
};

inline constexpr com::Guid CLSID_clsProcesadorFicheros = com::guid("{4F1DDE47-85E0-4DAC-BF9D-77393BF77EE1}");

// ---- Correction report ------------------------------------------------------
// A note of the correction report: each public variable is a property get
// followed by its let.
class _clsInformeNota : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{46F18EDE-0472-4DB5-BEA3-910CAD065372}");
    virtual std::u16string strFormato() const = 0;
    virtual void strFormato(const std::u16string& value) = 0;
    virtual std::u16string strCampo() const = 0;
    virtual void strCampo(const std::u16string& value) = 0;
    virtual std::u16string strDescripcionCampo() const = 0;
    virtual void strDescripcionCampo(const std::u16string& value) = 0;
    virtual int32_t lngContador() const = 0;
    virtual void lngContador(int32_t value) = 0;
    virtual int32_t lngFila() const = 0;
    virtual void lngFila(int32_t value) = 0;
    virtual std::u16string strValor() const = 0;
    virtual void strValor(const std::u16string& value) = 0;
    // 1 mandatory value missing, 2 wrong content, 3 wrong prefix or suffix.
    virtual int32_t lngError() const = 0;
    virtual void lngError(int32_t value) = 0;
    virtual std::u16string strDesCas() const = 0;
    virtual void strDesCas(const std::u16string& value) = 0;
    virtual std::u16string strDesEus() const = 0;
    virtual void strDesEus(const std::u16string& value) = 0;
    virtual bool booCorregido() const = 0;
    virtual void booCorregido(bool value) = 0;
    virtual std::u16string strValorCorregido() const = 0;
    virtual void strValorCorregido(const std::u16string& value) = 0;

protected:
    ~_clsInformeNota() override = default;
};

inline constexpr com::Guid CLSID_clsInformeNota = com::guid("{CA430B0F-9BBA-4BA2-9230-0C7423DD18CB}");

}  // namespace SORVANTEK_RECFMT
