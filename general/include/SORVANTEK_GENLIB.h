// Public interfaces and class identifiers of SORVANTEK_GENLIB, the general
// library.  Members are declared in slot order; callers create the classes
// by class identifier through the component runtime:
//     auto gen = com::createObject<SORVANTEK_GENLIB::_General>(SORVANTEK_GENLIB::CLSID_General);
//
// Text arrays are 1-based as the callers count them: element i is
// vector[i - 1].  Optional arguments that the library converts ("as text",
// "as a 16-bit integer") are variants whose default is Missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/com.h"
#include "rt/collection.h"
#include "rt/number.h"
#include "rt/variant.h"

namespace SORVANTEK_GENLIB {

using Str = std::u16string;

// Walks the items of a collection in order.
class IEnumVariant : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{9B2E5552-406C-4A35-96D7-A754DEB928BC}");
    // The next item into item; false (item untouched) past the last one.
    virtual bool Next(rt::Variant& item) = 0;
    // Back to the first item.
    virtual void Reset() = 0;

protected:
    ~IEnumVariant() override = default;
};

// The global functions: one object serves as the library's free functions.
// Failures answer the failure value of each function; nothing raises.
class _General : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{2547A83A-399B-42DB-91CF-9369CCC0B2E9}");
    virtual void Parar(int32_t p_lngMilliseconds) = 0;
    virtual Str strGetTempPath() = 0;
    // Empty for a blank name.
    virtual rt::Variant strGetShortFileName(const Str& p_strFileName) = 0;
    virtual bool booStrVacio(const Str& p_strString) = 0;
    virtual Str strAddBS(const Str& p_strPath) = 0;
    virtual Str strAlinNumeroDer(const Str& p_strNumero, int16_t p_intLong,
                                 const Str& p_strCarRelleno = u"0") = 0;
    virtual Str strAlinNumeroIzq(const Str& p_strNumero, int16_t p_intLong,
                                 const Str& p_strCarRelleno = u"0") = 0;
    virtual Str strAlinCadenaIzq(const Str& p_strCadena, int16_t p_longitud,
                                 const Str& p_strCarRelleno = u" ") = 0;
    virtual Str strAlinCadenaCen(const Str& p_strCadena, int16_t p_longitud,
                                 const Str& p_strCarRelleno = u" ") = 0;
    virtual Str strAlinCadenaDer(const Str& p_strCadena, int16_t p_longitud,
                                 const Str& p_strCarRelleno = u" ") = 0;
    virtual double dblMax(double p_dblNumero1, double p_dblNumero2) = 0;
    virtual double dblMin(double p_dblNumero1, double p_dblNumero2) = 0;
    virtual double dblRound(double p_dblNumero, int16_t p_intDecimales = 0) = 0;
    virtual double dblTruncar(double p_dblNumero, int16_t p_intDecimales = 0) = 0;
    virtual rt::Currency curRound(rt::Currency p_curNumero, int16_t p_intDecimales = 0) = 0;
    virtual bool booExisteFile(const Str& p_strFile) = 0;
    virtual int16_t INI_intLeerSeccion(const Str& p_strFichero, const Str& p_strSeccion,
                                       std::vector<Str>& p_strEntradas) = 0;
    virtual Str INI_strLeerString(const Str& p_strFichero, const Str& p_strSeccion,
                                  const Str& p_strEntrada, const Str& p_strDefecto) = 0;
    virtual int16_t INI_intEscribirString(const Str& p_strFichero, const Str& p_strSeccion,
                                          const Str& p_strEntrada, const Str& p_strValor) = 0;
    virtual int16_t intTrocear(const Str& p_strLinea, const Str& p_strSeparador,
                               std::vector<Str>& p_strDestino) = 0;
    virtual Str strGetWindowsDirectory() = 0;
    virtual Str strGetSystemDirectory() = 0;
    // Empties the collection and drops the caller's reference.
    virtual int32_t lngBorrarColeccion(rt::Ref<rt::Collection>& p_col) = 0;
    virtual int32_t lngClearColeccion(const rt::Ref<rt::Collection>& p_col) = 0;
    virtual Str strOemToAnsi(const Str& p_strOEM) = 0;
    virtual Str strAnsiToOem(const Str& p_strANSI) = 0;
    virtual Str strGetComputerName() = 0;
    // Whether the process has a top-level window.
    virtual bool booIsAppRunning(int32_t p_hInstanceShell) = 0;
    // The process's first top-level window without parent, 0 for none.
    virtual int32_t lngGetWinHandle(int32_t p_hInstanceShell) = 0;
    virtual Str strSustituirString(const Str& p_strDonde, const Str& p_strOrigen,
                                   const Str& p_strDestino, bool p_booCaseSensitive = true,
                                   int16_t p_intVeces = 1) = 0;
    // p_intInicio <= p_intValor <= p_intFinal.
    virtual bool booBetween(int16_t p_intValor, int16_t p_intInicio, int16_t p_intFinal) = 0;

protected:
    ~_General() override = default;
};

// A keyed collection that also knows the key at a position and the position
// of a key.  Keys compare without case; nothing raises.
class _clsColeccion : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{F53E3F91-2DEA-4BFE-83EA-74FA25BE8151}");
    // A blank key appends without key; a key already held adds nothing.
    virtual void Add(const rt::Variant& p_varItem, const Str& p_strClave = u"") = 0;
    virtual rt::Ref<IEnumVariant> NewEnum() = 0;
    // A text is a key, a number a position; nothing when not there.
    virtual void Remove(const rt::Variant& p_varClave) = 0;
    // Empty when not there.
    virtual rt::Variant Item(const rt::Variant& p_varClave) = 0;
    // "" for an item without key or a position out of range.
    virtual Str strClave(int32_t p_lngIndice) = 0;
    // 0 when not there.
    virtual int32_t lngIndice(const Str& p_strClave) = 0;
    virtual int32_t lngCount() = 0;
    virtual void Clear() = 0;

protected:
    ~_clsColeccion() override = default;
};

// Typed reads over a keyed collection of property values the caller owns.
class _clsColPropiedades : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{3C24C80C-B9DB-427B-955C-ABC62B77FC7C}");
    virtual void colPropiedades(const rt::Ref<rt::Collection>& value) = 0;
    // The value as stored; a missing key (or no collection) raises.
    virtual rt::Variant Propiedad(const rt::Variant& p_varClave) = 0;
    // The value converted when it has one, else "" or 0; a value that does
    // not convert raises the conversion error.
    virtual Str strPropiedad(const rt::Variant& p_varClave) = 0;
    virtual int32_t lngPropiedad(const rt::Variant& p_varClave) = 0;
    virtual int16_t intPropiedad(const rt::Variant& p_varClave) = 0;
    virtual rt::Currency curPropiedad(const rt::Variant& p_varClave) = 0;
    virtual double dblPropiedad(const rt::Variant& p_varClave) = 0;
    // p_varValor, when given, receives the value when the answer is true.
    virtual bool booExiste(const rt::Variant& p_varClave, rt::Variant* p_varValor = nullptr) = 0;
    // Held and neither Empty nor Null.
    virtual bool booTieneValor(const rt::Variant& p_varClave, rt::Variant* p_varValor = nullptr) = 0;

protected:
    ~_clsColPropiedades() override = default;
};

// The observer pattern, for callers' classes to implement; the library's
// own objects do nothing.
class _iObserver : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{0DFD9101-66A6-499D-A00C-D19383D818C0}");
    virtual void obsUpdate(const rt::Variant& p_varDatos = rt::Variant(int16_t(0))) = 0;

protected:
    ~_iObserver() override = default;
};

class _iObservable : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{5C2198DF-6F5C-414D-B4A1-2284FEDF06A1}");
    virtual void addObserver(const rt::Ref<com::IUnknown>& p_obs, const Str& p_strClave) = 0;
    virtual void deleteObserver(const rt::Ref<com::IUnknown>& p_obj, const Str& p_strClave) = 0;
    virtual void deleteObservers() = 0;
    virtual int16_t countObserver() = 0;
    virtual void setChanged() = 0;
    virtual void clearChanged() = 0;
    virtual bool hasChanged() = 0;
    virtual void notifyObservers(const rt::Variant& p_varDatos = rt::Variant(int16_t(0))) = 0;

protected:
    ~_iObservable() override = default;
};

// A uniquely named file in a folder; it stays on disk until Borrar.
class _clsFicheroTemporal : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{DC3102FC-184F-4DC7-A42A-42C53156958F}");
    virtual void Borrar() = 0;
    virtual bool booCreado() = 0;
    virtual bool booReCrear() = 0;
    // p_strPrefijo as text (default "_$$"), p_intIndice as a 16-bit number
    // (default 0: a new empty file).  "" when nothing could be made.
    virtual Str strCrear(const rt::Variant& p_strPath = rt::Variant::Missing(),
                         const rt::Variant& p_strPrefijo = rt::Variant::Missing(),
                         const rt::Variant& p_intIndice = rt::Variant::Missing()) = 0;
    virtual Str strNF_Temporal() = 0;
    virtual void strPath(const Str& value) = 0;
    virtual Str strPath() = 0;

protected:
    ~_clsFicheroTemporal() override = default;
};

// A numbered file name reserved by holding the file open and locked; closed
// and deleted by booBorrar and when the object is released.
class _clsFicheroUnico : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{DA4BB3F8-A572-4AFC-A048-F51656EE99A9}");
    virtual Str strPrefijo() = 0;
    virtual void strPrefijo(const Str& value) = 0;
    virtual int16_t intLongitud() = 0;
    virtual void intLongitud(int16_t value) = 0;
    virtual bool booAbierto() = 0;
    virtual void strFileExt(const Str& value) = 0;
    virtual Str strFileExt() = 0;
    virtual void strPath(const Str& value) = 0;
    virtual Str strPath() = 0;
    virtual Str strFileName() = 0;
    virtual Str strCodigo() = 0;
    // "" when a file is held already, the settings are incomplete or no
    // name is free.
    virtual Str strCrear(const rt::Variant& p_strPath = rt::Variant::Missing(),
                         const rt::Variant& p_strPrefijo = rt::Variant::Missing(),
                         const rt::Variant& p_intLongitud = rt::Variant::Missing(),
                         const rt::Variant& p_strFileExt = rt::Variant::Missing(),
                         const rt::Variant& p_intCodigoInicio = rt::Variant::Missing()) = 0;
    // True when a held file was closed (it stays on disk).
    virtual bool booCerrar() = 0;
    // True when the file was deleted.
    virtual bool booBorrar() = 0;

protected:
    ~_clsFicheroUnico() override = default;
};

// One text in several languages, filed under language codes compared
// without case.
class _clsTextoIdioma : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{DA8AD97A-C8A6-40F1-A90F-8029C8153A5E}");
    virtual void Add(const Str& p_strIdioma, const Str& p_strTexto) = 0;
    virtual int16_t intCount() = 0;
    virtual Str strTexto(const Str& p_strIdioma) = 0;

protected:
    ~_clsTextoIdioma() override = default;
};

// A Spanish bank account code (CCC) in its four parts; booValidar checks the
// control digits.  Shows nothing and raises nothing.
class _clsValBanco : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{F6783706-28C5-48B4-ABBD-E46E5592E7C4}");
    virtual void strEntidad(const Str& value) = 0;
    virtual void strSucursal(const Str& value) = 0;
    virtual void strDC(const Str& value) = 0;
    virtual void strCuenta(const Str& value) = 0;
    virtual Str strEntidad() = 0;
    virtual Str strSucursal() = 0;
    virtual Str strDC() = 0;
    virtual Str strCuenta() = 0;
    virtual bool booValidar() = 0;

protected:
    ~_clsValBanco() override = default;
};

// The national part of an intra-community VAT number against the form of
// the member state of its two-letter prefix.
class _ClsValNifIntra : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{6B7D19F6-3CDD-42F1-807C-9FB5FD362DA0}");
    virtual bool booValidarNifIntracomunitario() = 0;
    virtual void strCodPais(const Str& value) = 0;
    virtual Str strCodPais() = 0;
    virtual void strNifIntraComunitario(const Str& value) = 0;
    virtual Str strNifIntraComunitario() = 0;

protected:
    ~_ClsValNifIntra() override = default;
};

// Field order of the date validator.  A stored value outside the two reads
// nothing.
enum tipFormatoFecha : int32_t {
    tipffDDMMAAAA = 0,  // day, month, year
    tipffaaaammdd = 1,  // year, month, day
};

// Date validator: day-month-year or year-month-day text, with or without
// separators, checked against the calendar and a range of years.
class _clsValFecha : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{D2D5EBD4-47C2-4B7A-B0A8-CF66CA4B05C7}");
    virtual int16_t intDia() const = 0;
    virtual Str strFechaS_ddmmaa(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const = 0;
    virtual Str strFechaS_ddmmaaaa(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const = 0;
    virtual Str strFechaS_aammdd(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const = 0;
    virtual Str strFechaS_aaaammdd(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const = 0;
    virtual Str strFecha_ddmmaa() const = 0;
    virtual Str strFecha_ddmmaaaa() const = 0;
    virtual Str strFecha() const = 0;
    virtual Str strFechaS() const = 0;
    // Text while the date is well-formed, else Empty.
    virtual rt::Variant strFecha_aammdd() const = 0;
    virtual Str strFecha_aaaammdd() const = 0;
    virtual int16_t intNum_Digitos_Dia() const = 0;
    virtual int16_t intNum_Digitos_Mes() const = 0;
    virtual int16_t intNum_Digitos_Ano() const = 0;
    virtual int16_t intMes() const = 0;
    virtual int16_t intAno() const = 0;
    virtual int16_t intAno_con_siglo() const = 0;
    virtual void strSeparadores_Validos(const Str& value) = 0;
    virtual void Formato(tipFormatoFecha value) = 0;
    virtual Str strSeparadores_Validos() const = 0;
    virtual tipFormatoFecha Formato() const = 0;
    virtual int16_t intAno_Menor_Valido() const = 0;
    virtual int16_t intAno_Mayor_Valido() const = 0;
    virtual void intAno_Mayor_Valido(int16_t value) = 0;
    virtual void intAno_Menor_Valido(int16_t value) = 0;
    virtual Str strDia() const = 0;
    virtual bool booFmt_Correcto() const = 0;
    virtual bool booVal_Correcto() const = 0;
    virtual bool booHay_Separador() const = 0;
    virtual Str strMes() const = 0;
    virtual Str strSeparador() const = 0;
    virtual Str strAno() const = 0;
    virtual Str strMes_mm() const = 0;
    virtual Str strDia_dd() const = 0;
    virtual Str strAno_aaaa() const = 0;
    virtual Str strAno_aa() const = 0;
    virtual Str strAno_con_Siglo() const = 0;
    virtual void strValor(const Str& value) = 0;
    virtual Str strValor() const = 0;
    virtual int16_t intError() const = 0;

protected:
    ~_clsValFecha() override = default;
};

// Property fixed number: an optional kind letter, seven digits and a
// control letter.
class _clsValNumFijo : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{8654970F-3642-4F35-904C-7A056C8B3CB0}");
    virtual int16_t intError() const = 0;
    virtual Str strValor() const = 0;
    virtual bool booValCorrecto() const = 0;
    virtual bool booAutoFormato() const = 0;
    virtual void booAutoFormato(bool value) = 0;
    virtual bool booFmtCorrecto() const = 0;
    virtual Str strLetraControl() const = 0;
    virtual void strValor(const Str& value) = 0;
    virtual rt::Variant strTipo() const = 0;

protected:
    ~_clsValNumFijo() override = default;
};

// A text read as a signed decimal number: sign, integer part, decimal
// separator and decimal part.  intError: 0, 1 (first character), 2 (integer
// part), 3 (decimal part), 100 after a run-time error.
class _clsValNumero : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{1E70E738-1B06-46AD-93E0-10AC40E5F976}");
    // The separator as text: its first character, "." when Missing.
    virtual Str strEntero_con_miles(const rt::Variant& separador = rt::Variant::Missing()) = 0;
    virtual int16_t intError() = 0;
    virtual bool booVal_Correcto() = 0;
    virtual bool booFmt_Correcto() = 0;
    virtual Str strValor() = 0;
    virtual bool booEs_Cero() = 0;
    virtual bool booEs_Decimal() = 0;
    virtual Str strSeparador_Decimal() = 0;
    virtual double dblValor_Entero() = 0;
    virtual double dblValor_Numerico() = 0;
    virtual double dblValor_Decimal() = 0;
    virtual Str strValor_Entero() = 0;
    virtual Str strValor_Decimal() = 0;
    virtual int16_t intNum_Enteros() = 0;
    virtual int16_t intNum_Decimales() = 0;
    virtual Str strSigno() = 0;
    virtual bool booNegativo() = 0;
    virtual bool booPositivo() = 0;
    virtual int16_t intNum_Ceros_Izquierda() = 0;
    virtual bool booTiene_Signo() = 0;
    virtual void strValor(const Str& value) = 0;
    virtual void strSeparadores_Decimales_Validos(const Str& value) = 0;
    virtual Str strSeparadores_Decimales_Validos() = 0;

protected:
    ~_clsValNumero() override = default;
};

// A Spanish tax identifier: a natural person's NIF or a legal person's CIF.
// intError: 0, 1 (too long), 2 (too short), 3 (a CIF beginning with a
// digit), 4 (kind letter), 5 (a character of the number), or the number of
// a run-time error.
class _clsValNIF : public virtual com::IUnknown {
public:
    static constexpr com::Guid IID = com::guid("{2A648153-A0C2-44F9-BE03-B871A893F065}");
    virtual bool booPFNormal() = 0;
    virtual bool booPFMenorDeEdad() = 0;
    virtual bool booPFResidenteEnExtranjero() = 0;
    virtual bool booPFExtranjeroConNie() = 0;
    virtual bool booPFExtranjeroConNieNoResidente() = 0;
    virtual bool booPFExtranjeroSinNie() = 0;
    virtual bool booPFProvisionalVdm() = 0;
    virtual bool booPJSociedadAnonima() = 0;
    virtual bool booPJSociedadLimitada() = 0;
    virtual bool booPJSociedadColectiva() = 0;
    virtual bool booPJSociedadComanditaria() = 0;
    virtual bool booPJComunidadDeBienes() = 0;
    virtual bool booPJSociedadCooperativa() = 0;
    virtual bool booPJAsociacion() = 0;
    virtual bool booPJComunidadDePropietarios() = 0;
    virtual bool booPJEntidadNoResidente() = 0;
    virtual bool booPJCorporacionLocal() = 0;
    virtual bool booPJOrganismoAutonomo() = 0;
    virtual bool booPJOrganoDeLaAdministracion() = 0;
    virtual bool booPJOrganismoEstatalLocal() = 0;
    virtual bool booPJProvisionalVdm() = 0;
    virtual bool booDesconocido() = 0;
    virtual void booDesconocido(bool value) = 0;
    virtual int16_t intError() = 0;
    virtual Str strValor() = 0;
    virtual bool booVal_Correcto() = 0;
    virtual bool booAutoFormato() = 0;
    virtual void booAutoFormato(bool value) = 0;
    virtual bool booPJ() = 0;
    virtual Str strLetra_Control() = 0;
    virtual Str strDigito_Control() = 0;
    virtual bool booPF() = 0;
    virtual void strValor(const Str& value) = 0;
    virtual void strValorNIF(const Str& value) = 0;
    virtual void strValorCIF(const Str& value) = 0;

protected:
    ~_clsValNIF() override = default;
};

// New public interfaces go here, above the class identifiers: one
// interface per class, members in slot order.

inline constexpr com::Guid CLSID_General = com::guid("{17CCF0A9-6293-44F9-82A5-ABA47258BC6F}");
inline constexpr com::Guid CLSID_clsColeccion = com::guid("{72B15BA6-44F5-4B88-9613-2BED72A13F67}");
inline constexpr com::Guid CLSID_clsColPropiedades =
    com::guid("{B9497BEA-9F21-4E17-8954-2EBF88B34BA1}");
inline constexpr com::Guid CLSID_iObserver = com::guid("{4F7A36C3-9500-4173-A708-D51341E93C4A}");
inline constexpr com::Guid CLSID_iObservable = com::guid("{9DB76FDA-5443-4ADF-8B71-83C9D3537AA7}");
inline constexpr com::Guid CLSID_clsFicheroTemporal =
    com::guid("{DD8391C2-038B-4212-8982-8D7B959D9211}");
inline constexpr com::Guid CLSID_clsFicheroUnico =
    com::guid("{5ED62767-27F3-4430-B51F-9DC741519D5A}");
inline constexpr com::Guid CLSID_clsTextoIdioma =
    com::guid("{061C2947-9744-419B-BD7E-0C806A49F173}");
inline constexpr com::Guid CLSID_clsValBanco = com::guid("{1E3EA0F5-5407-4E67-ACBB-2DB88A814394}");
inline constexpr com::Guid CLSID_ClsValNifIntra =
    com::guid("{32B9FE09-4B78-413F-BF80-9E496B807E56}");
inline constexpr com::Guid CLSID_clsValFecha = com::guid("{7A15ADF5-79F8-4050-8F23-8881B1569DCD}");
inline constexpr com::Guid CLSID_clsValNumFijo =
    com::guid("{14FCE81E-0840-4512-AAEE-4117F0163209}");
inline constexpr com::Guid CLSID_clsValNumero =
    com::guid("{AD999CDA-2E6D-4349-8146-D529ED0BB50F}");
inline constexpr com::Guid CLSID_clsValNIF = com::guid("{7924BB78-B067-49B9-AE5F-32EF6B3F3FB5}");
// New class identifiers go here, one per public class.

}  // namespace SORVANTEK_GENLIB
