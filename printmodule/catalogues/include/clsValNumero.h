// Reads a text as a signed decimal number: an optional sign, an integer
// part, an optional decimal separator and a decimal part.  Faults of the text
// show nothing: the format flag stays false and intError answers 1 (first
// character), 2 (integer part) or 3 (decimal part); 10 after a run-time
// error, which shows the class error box.
//
// Every number of the print module is read with the defaults: "." and ","
// as separators and a zero required before a leading separator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "NumeroCore.h"

namespace torvalen {

class clsValNumero {
  public:
    clsValNumero();

    // The significant integer digits grouped by three with the first
    // character of the separator ("." when omitted, none when empty).
    std::u16string strEntero_con_miles(
        const std::optional<std::u16string>& separador = std::nullopt) const;
    int16_t intError() const { return core_.intError(); }
    bool booVal_Correcto() const { return core_.booVal_Correcto(); }
    bool booFmt_Correcto() const { return core_.booFmt_Correcto(); }
    std::u16string strValor() const { return core_.strValor(); }
    bool booEs_Cero() const { return core_.booEs_Cero(); }
    bool booEs_Decimal() const { return core_.booEs_Decimal(); }
    std::u16string strSeparador_Decimal() const { return core_.strSeparador_Decimal(); }
    bool booCeroObligatorio() const { return core_.booCeroObligatorio(); }
    void booCeroObligatorio(bool value) { core_.booCeroObligatorio(value); }
    double dblValor_Entero() const { return core_.dblValor_Entero(); }
    double dblValor_Numerico() const { return core_.dblValor_Numerico(); }
    double dblValor_Decimal() const { return core_.dblValor_Decimal(); }
    std::u16string strValor_Entero() const { return core_.strValor_Entero(); }
    std::u16string strValor_Decimal() const { return core_.strValor_Decimal(); }
    int16_t intNum_Enteros() const { return core_.intNum_Enteros(); }
    int16_t intNum_Decimales() const { return core_.intNum_Decimales(); }
    std::u16string strSigno() const { return core_.strSigno(); }
    bool booNegativo() const { return core_.booNegativo(); }
    bool booPositivo() const { return core_.booPositivo(); }
    int16_t intNum_Ceros_Izquierda() const { return core_.intNum_Ceros_Izquierda(); }
    bool booTiene_Signo() const { return core_.booTiene_Signo(); }
    void strValor(const std::u16string& value) { core_.strValor(value); }
    void strSeparadores_Decimales_Validos(const std::u16string& value) {
        core_.strSeparadores_Decimales_Validos(value);
    }
    std::u16string strSeparadores_Decimales_Validos() const {
        return core_.strSeparadores_Decimales_Validos();
    }

  private:
    valcore::NumeroCore core_;
};

}  // namespace torvalen
