// One field of a custom record type (see SORVANTEK_RECFMT.h).
#pragma once

#include "SORVANTEK_RECFMT.h"

namespace recfmt {

// Holds the definition of one field and the work done with it. The accessors store what they are
// given without any check, so a wrong position, length or type shows only when a record is read,
// checked or written. Loading and saving take the file, the section of the record type and the
// number from the caller, and the object remembers none of them. Changing a member does not touch
// a file until a save is asked for.
class clsFPCampo : public com::Implements<clsFPCampo, SORVANTEK_RECFMT::_clsFPCampo> {
public:
    using Str = std::u16string;

    Str strNombre() const override { return m_strNombre; }
    void strNombre(const Str& v) override { m_strNombre = v; }
    Str strDescripcionCAS() const override { return m_strDescripcionCAS; }
    void strDescripcionCAS(const Str& v) override { m_strDescripcionCAS = v; }
    Str strDescripcionEUS() const override { return m_strDescripcionEUS; }
    void strDescripcionEUS(const Str& v) override { m_strDescripcionEUS = v; }
    Str strTipo() const override { return m_strTipo; }
    void strTipo(const Str& v) override { m_strTipo = v; }
    int32_t lngPosicionInicial() const override { return m_lngPosicionInicial; }
    void lngPosicionInicial(int32_t v) override { m_lngPosicionInicial = v; }
    int32_t lnglongitud() const override { return m_lnglongitud; }
    void lnglongitud(int32_t v) override { m_lnglongitud = v; }
    int32_t lngLongitudMaxima() const override { return m_lngLongitudMaxima; }
    void lngLongitudMaxima(int32_t v) override { m_lngLongitudMaxima = v; }
    Str strValorDefecto() const override { return m_strValorDefecto; }
    void strValorDefecto(const Str& v) override { m_strValorDefecto = v; }
    Str strTag() const override { return m_strTag; }
    void strTag(const Str& v) override { m_strTag = v; }
    bool booImportable() const override { return m_booImportable; }
    void booImportable(bool v) override { m_booImportable = v; }
    bool booModificable() const override { return m_booModificable; }
    void booModificable(bool v) override { m_booModificable = v; }
    bool booObligatorio() const override { return m_booObligatorio; }
    void booObligatorio(bool v) override { m_booObligatorio = v; }
    bool booClave() const override { return m_booClave; }
    void booClave(bool v) override { m_booClave = v; }
    int32_t lngContador() const override { return m_lngContador; }
    void lngContador(int32_t v) override { m_lngContador = v; }
    int32_t lngNumero() const override { return m_lngNumero; }
    void lngNumero(int32_t v) override { m_lngNumero = v; }

    bool booGuardar(const Str& p_strFichero, const Str& p_strClaveFormato, int32_t p_lngNumero) override;
    bool booCargar(const Str& p_strFichero, const Str& p_strClaveFormatoINI, int32_t p_lngNumero) override;
    Str strExtraerValor(const Str& p_strRegistro) override;
    Str strValorClave(const Str& p_strValor) override;
    bool booValidar(const Str& p_strValor, bool& p_booErrorObligatorio, bool& p_booErrorTipo) override;
    Str strObtenerValorSalida(const rt::Ref<rt::Collection>& p_colValores) override;
    void ObtenerDatosCampo(const rt::Ref<rt::Collection>& p_colValores) override;
    int32_t lngPosicionFinal() const override;

    // The field's section name under a record type's section.
    static Str strClaveCampoINI(const Str& p_strClaveFormato, int32_t p_lngNumero);

private:
    // All digits?  The leading run of digits, and whether it holds nothing
    // but "0" (or nothing at all).
    bool booEsNumerico(const Str& p_strValor, Str& p_strDigitos, bool& p_booCero);

    Str m_strNombre;
    Str m_strDescripcionCAS;
    // The same "@" that a load takes when the key is missing.
    Str m_strDescripcionEUS = u"@";
    // Compared exactly, capitals included. Only "NUM" and "TXT" have rules of their own;
    // booValidar finds no error in another type.
    Str m_strTipo = u"TXT";
    // Counted from 1; at 0 strExtraerValor finds no value.
    int32_t m_lngPosicionInicial = 0;
    // The width in characters, used both to cut a value out and to fill it up.
    int32_t m_lnglongitud = 0;
    // Starts at -1, while a load takes 0 for a missing key. Neither extraction nor output looks at
    // it.
    int32_t m_lngLongitudMaxima = -1;
    Str m_strValorDefecto;
    Str m_strTag;
    // A field made in memory starts as not importable, while a load takes "S" for a missing key.
    bool m_booImportable = false;
    bool m_booModificable = true;
    bool m_booObligatorio = false;
    bool m_booClave = false;
    int32_t m_lngContador = 0;
    // The field's place, which clsFPFichero uses to find the section for a single save. Neither
    // booCargar nor booGuardar sets it, so it must be up to date before that save.
    int32_t m_lngNumero = 0;
};

}  // namespace recfmt
