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

// The date logic is the shared core's; this class shows the members the
// print module has, under the print module's box titles and codes.
class clsValFecha : private valcore::FechaCore {
public:
    clsValFecha();

    using FechaCore::intDia;
    using FechaCore::strFechaS_ddmmaaaa;
    using FechaCore::strFechaS_aaaammdd;
    using FechaCore::strFecha_ddmmaa;
    using FechaCore::strFecha_ddmmaaaa;
    using FechaCore::strFecha;
    using FechaCore::strFechaS;
    using FechaCore::strFecha_aaaammdd;
    using FechaCore::intNum_Digitos_Dia;
    using FechaCore::intNum_Digitos_Mes;
    using FechaCore::intNum_Digitos_Ano;
    using FechaCore::intMes;
    using FechaCore::intAno;
    using FechaCore::intAno_con_siglo;
    // Setter and getter; any text, "" accepts any character that is not a
    // digit.
    using FechaCore::strSeparadores_Validos;
    // "DDMMAAAA" or "AAAAMMDD", exactly; any other text is ignored.
    void strFormato(const std::u16string& value);
    std::u16string strFormato() const;
    using FechaCore::intAno_Menor_Valido;
    using FechaCore::intAno_Mayor_Valido;
    using FechaCore::strDia;
    using FechaCore::booFmt_Correcto;
    using FechaCore::booVal_Correcto;
    using FechaCore::booHay_Separador;
    using FechaCore::strMes;
    using FechaCore::strSeparador;
    using FechaCore::strAno;
    using FechaCore::strMes_mm;
    using FechaCore::strDia_dd;
    using FechaCore::strAno_aaaa;
    using FechaCore::strAno_aa;
    using FechaCore::strAno_con_Siglo;
    using FechaCore::strValor;
    using FechaCore::intError;
};

}  // namespace torvalen
