// The general library's date validator, served through _clsValFecha.
#pragma once

#include <cstdint>
#include <string>

#include "FechaCore.h"
#include "SORVANTEK_GENLIB.h"

namespace genlib {

// Date validator that keeps its state in one valcore::FechaCore and serves it through the
// interface. The non-const members take the text, the format, the accepted separators and the two
// year limits; the others are const and answer with the parts, the written forms and the verdicts.
// From those, core_ can be reached only as a const object.
class clsValFecha : public com::Implements<clsValFecha, SORVANTEK_GENLIB::_clsValFecha> {
public:
    clsValFecha();

    int16_t intDia() const override;
    // The separator is a Variant so that leaving it out arrives as Missing, which differs from an
    // empty text. Default arguments come from the static type of the call, so a call through the
    // interface uses the default declared there.
    std::u16string strFechaS_ddmmaa(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const override;
    std::u16string strFechaS_ddmmaaaa(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const override;
    std::u16string strFechaS_aammdd(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const override;
    std::u16string strFechaS_aaaammdd(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const override;
    std::u16string strFecha_ddmmaa() const override;
    std::u16string strFecha_ddmmaaaa() const override;
    std::u16string strFecha() const override;
    std::u16string strFechaS() const override;
    // Returned as a Variant, unlike the other dates; an override has to keep the interface's
    // return type.
    rt::Variant strFecha_aammdd() const override;
    std::u16string strFecha_aaaammdd() const override;
    int16_t intNum_Digitos_Dia() const override;
    int16_t intNum_Digitos_Mes() const override;
    int16_t intNum_Digitos_Ano() const override;
    int16_t intMes() const override;
    int16_t intAno() const override;
    int16_t intAno_con_siglo() const override;
    void strSeparadores_Validos(const std::u16string& value) override;
    void Formato(SORVANTEK_GENLIB::tipFormatoFecha value) override;
    std::u16string strSeparadores_Validos() const override;
    SORVANTEK_GENLIB::tipFormatoFecha Formato() const override;
    int16_t intAno_Menor_Valido() const override;
    int16_t intAno_Mayor_Valido() const override;
    void intAno_Mayor_Valido(int16_t value) override;
    void intAno_Menor_Valido(int16_t value) override;
    std::u16string strDia() const override;
    bool booFmt_Correcto() const override;
    bool booVal_Correcto() const override;
    bool booHay_Separador() const override;
    std::u16string strMes() const override;
    std::u16string strSeparador() const override;
    std::u16string strAno() const override;
    std::u16string strMes_mm() const override;
    std::u16string strDia_dd() const override;
    std::u16string strAno_aaaa() const override;
    std::u16string strAno_aa() const override;
    std::u16string strAno_con_Siglo() const override;
    void strValor(const std::u16string& value) override;
    std::u16string strValor() const override;
    int16_t intError() const override;

private:
    // Held by value, so this header needs the complete FechaCore type.
    valcore::FechaCore core_;
};

}  // namespace genlib
