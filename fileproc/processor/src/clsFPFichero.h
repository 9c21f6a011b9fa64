// A custom-format INI file and its record types (see SORVANTEK_RECFMT.h).
#pragma once

#include "SORVANTEK_RECFMT.h"

namespace recfmt {

// Keeps the record formats of one INI file in a single collection, m_colFormatos, beside two
// descriptions and the file's name. The accessors pass that collection as a reference handle, so a
// caller holding the result of colFormatos() works on the same formats as this object. The setters
// only store what they are given; GenerarDatosCalculados is a separate call.
class clsFPFichero : public com::Implements<clsFPFichero, SORVANTEK_RECFMT::_clsFPFichero> {
public:
    using Str = std::u16string;
    using Campo = SORVANTEK_RECFMT::_clsFPCampo;
    using Formato = SORVANTEK_RECFMT::_clsFPFormato;

    clsFPFichero();

    Str strDescripcionCAS() const override { return m_strDescripcionCAS; }
    void strDescripcionCAS(const Str& v) override { m_strDescripcionCAS = v; }
    Str strDescripcionEUS() const override { return m_strDescripcionEUS; }
    void strDescripcionEUS(const Str& v) override { m_strDescripcionEUS = v; }
    rt::Ref<rt::Collection> colFormatos() const override { return m_colFormatos; }
    void colFormatos(const rt::Ref<rt::Collection>& v) override { m_colFormatos = v; }
    // Has no matching setter, so the name can change only inside the class's own methods.
    Str strFichero() const override { return m_strFichero; }
    bool booCargar(const Str& p_strFichero) override;
    bool booGuardarCampo(const Str& p_strFormato, const Str& p_strCampo) override;
    bool booModificarCampo(const Str& p_strFormato, rt::Ref<Campo>& p_objCampo) override;
    bool booGuardar(const Str& p_strFichero) override;
    // Default arguments follow the static type of the call, so a call made through the interface
    // uses the defaults declared there, not these. Keep both declarations in step.
    bool booFTO_MAC(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores, Str& p_strFormato,
                    bool p_booValidar, bool p_booRecuperarValoresNoImportables = false,
                    const rt::Ref<rt::Collection>& p_colErrores = {}) override;
    // p_strFormato is a non-const reference, as in booFTO_MAC: the caller must pass a variable and
    // may find it changed.
    bool booRecuperarValoresRegistro(const Str& p_strRegistro, const rt::Ref<rt::Collection>& p_colValores,
                                     Str& p_strFormato, bool p_booValidar,
                                     bool p_booRecuperarValoresNoImportables = false,
                                     const rt::Ref<rt::Collection>& p_colErrores = {},
                                     bool p_booPorContador = false) override;
    bool booImportarFormato(const rt::Ref<SORVANTEK_RECFMT::_clsProcesadorFicheros>& p_ProcesadorFicheros,
                            const rt::Ref<rt::Collection>& p_colFormatos = {}) override;
    Str strGenerarRegistro(const Str& p_strFormato, const rt::Ref<rt::Collection>& p_colValores) override;
    void GenerarDatosCalculados() override;
    void ObtenerDatosFormato(const Str& p_strFormato, const rt::Ref<rt::Collection>& p_colDatos) override;

private:
    // Const protects only the members; the format returned can still be modified through its
    // handle.
    rt::Ref<Formato> formato(const Str& nombre) const;

    Str m_strDescripcionCAS;
    Str m_strDescripcionEUS;
    rt::Ref<rt::Collection> m_colFormatos;
    Str m_strFichero;
};

}  // namespace recfmt
