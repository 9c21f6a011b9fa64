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

}  // namespace SORVANTEK_RECFMT
