// The print module's date validator: a date typed as text in day-month-year
// ("DDMMAAAA") or year-month-day ("AAAAMMDD") order, checked against the
// calendar and a range of years and answered in fixed layouts.  Assign the
// text through strValor, then read the verdicts, the code and the parts.
#pragma once

#include <cstdint>
#include <string>

#include "FechaCore.h"
#include "rt/variant.h"

namespace torvalen {

class clsValFecha {
public:
    clsValFecha();

    int16_t intDia() const;
    std::u16string strFechaS_ddmmaaaa(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const;
    std::u16string strFechaS_aaaammdd(
        const rt::Variant& p_strSeparador = rt::Variant::Missing()) const;
    std::u16string strFecha_ddmmaa() const;
    std::u16string strFecha_ddmmaaaa() const;
    std::u16string strFecha() const;
    std::u16string strFechaS() const;
    std::u16string strFecha_aaaammdd() const;
    int16_t intNum_Digitos_Dia() const;
    int16_t intNum_Digitos_Mes() const;
    int16_t intNum_Digitos_Ano() const;
    int16_t intMes() const;
    int16_t intAno() const;
    int16_t intAno_con_siglo() const;
    // Any text; "" accepts any character that is not a digit.
    void strSeparadores_Validos(const std::u16string& value);
    // "DDMMAAAA" or "AAAAMMDD", exactly; any other text is ignored.
    void strFormato(const std::u16string& value);
    std::u16string strSeparadores_Validos() const;
    std::u16string strFormato() const;
    int16_t intAno_Menor_Valido() const;
    int16_t intAno_Mayor_Valido() const;
    void intAno_Mayor_Valido(int16_t value);
    void intAno_Menor_Valido(int16_t value);
    std::u16string strDia() const;
    bool booFmt_Correcto() const;
    bool booVal_Correcto() const;
    bool booHay_Separador() const;
    std::u16string strMes() const;
    std::u16string strSeparador() const;
    std::u16string strAno() const;
    std::u16string strMes_mm() const;
    std::u16string strDia_dd() const;
    std::u16string strAno_aaaa() const;
    std::u16string strAno_aa() const;
    std::u16string strAno_con_Siglo() const;
    void strValor(const std::u16string& value);
    std::u16string strValor() const;
    int16_t intError() const;

private:
    valcore::FechaCore core_;
};

}  // namespace torvalen
