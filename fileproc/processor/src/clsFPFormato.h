// One custom record type (see SORVANTEK_RECFMT.h).
#pragma once

#include "SORVANTEK_RECFMT.h"

namespace recfmt {

// Describes one record type as an ordered list of fields, plus the data derived from that list.
// The name, descriptions, number and fields are set by callers or by booCargar, while the key
// fields and the length come from GenerarDatosCalculados. Identifying a record relies on those
// derived values, so they must be current before booIdentificarRegistro is called.
class clsFPFormato : public com::Implements<clsFPFormato, SORVANTEK_RECFMT::_clsFPFormato> {
public:
    using Str = std::u16string;

    clsFPFormato();

    Str strNombre() const override { return m_strNombre; }
    void strNombre(const Str& v) override { m_strNombre = v; }
    Str strDescripcionCAS() const override { return m_strDescripcionCAS; }
    void strDescripcionCAS(const Str& v) override { m_strDescripcionCAS = v; }
    Str strDescripcionEUS() const override { return m_strDescripcionEUS; }
    void strDescripcionEUS(const Str& v) override { m_strDescripcionEUS = v; }
    int32_t lngNumero() const override { return m_lngNumero; }
    // Also selects the INI section, because strClaveFormatoINI is built from this number.
    void lngNumero(int32_t v) override { m_lngNumero = v; }
    rt::Ref<rt::Collection> colCampos() const override { return m_colCampos; }
    // Leaves the key fields and the length as they were; call GenerarDatosCalculados afterwards.
    void colCampos(const rt::Ref<rt::Collection>& v) override { m_colCampos = v; }
    Str strClaveFormatoINI() const override;
    bool booGuardar(const Str& p_strFichero, int32_t p_lngNumero) override;
    bool booGuardarCampo(const Str& p_strFichero, const rt::Ref<SORVANTEK_RECFMT::_clsFPCampo>& p_objCampo) override;
    // Counts the file's sections on each call. A caller that loads several formats from one file
    // can count once and use the overload below, which is reachable only through this class.
    bool booCargar(const Str& p_strFichero, int32_t p_lngNumero) override;
    // The same, with the number of the file's sections already counted.
    bool booCargar(const Str& p_strFichero, int32_t p_lngNumero, int32_t p_lngSecciones);
    void ObtenerValores(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores,
                        bool p_booRecuperarNoImportables = false, bool p_booRecuperarConNombre = false) override;
    bool booIdentificarRegistro(const Str& p_strRegistro) override;
    void GenerarDatosCalculados() override;
    bool booValidar(const rt::Ref<rt::Collection>& p_colDatos, const rt::Ref<rt::Collection>& p_colErrores,
                    bool p_booValidarCamposNoImportables = false,
                    bool p_booValidarCamposObligatorios = false) override;
    // Derived value, hence no setter; it is 0 until the fields have been processed.
    int32_t lnglongitud() const override { return m_lngLongitud; }
    void ObtenerDatosFormato(const rt::Ref<rt::Collection>& p_colDatos) override;

private:
    Str m_strNombre;
    Str m_strDescripcionCAS;
    Str m_strDescripcionEUS;
    int32_t m_lngNumero = 0;
    // Position in this collection, counted from 1, decides the number a field is saved under.
    rt::Ref<rt::Collection> m_colCampos;
    // Rebuilt only by GenerarDatosCalculados.
    rt::Ref<rt::Collection> m_colCamposClave;
    int32_t m_lngLongitud = 0;
};

}  // namespace recfmt
