// The general library's number validator: reads a text as a signed decimal
// number as the print module's validator does, except that a text may never
// begin with the decimal separator and a run-time error leaves the code 100.
#pragma once

#include <string>

#include "NumeroCore.h"
#include "SORVANTEK_GENLIB.h"

namespace genlib {

class clsValNumero : public com::Implements<clsValNumero, SORVANTEK_GENLIB::_clsValNumero> {
  public:
    using Str = std::u16string;

    clsValNumero();

    Str strEntero_con_miles(const rt::Variant& separador = rt::Variant::Missing()) override {
        return core_.strEntero_con_miles(separador);
    }
    int16_t intError() override { return core_.intError(); }
    bool booVal_Correcto() override { return core_.booVal_Correcto(); }
    bool booFmt_Correcto() override { return core_.booFmt_Correcto(); }
    Str strValor() override { return core_.strValor(); }
    bool booEs_Cero() override { return core_.booEs_Cero(); }
    bool booEs_Decimal() override { return core_.booEs_Decimal(); }
    Str strSeparador_Decimal() override { return core_.strSeparador_Decimal(); }
    double dblValor_Entero() override { return core_.dblValor_Entero(); }
    double dblValor_Numerico() override { return core_.dblValor_Numerico(); }
    double dblValor_Decimal() override { return core_.dblValor_Decimal(); }
    Str strValor_Entero() override { return core_.strValor_Entero(); }
    Str strValor_Decimal() override { return core_.strValor_Decimal(); }
    int16_t intNum_Enteros() override { return core_.intNum_Enteros(); }
    int16_t intNum_Decimales() override { return core_.intNum_Decimales(); }
    Str strSigno() override { return core_.strSigno(); }
    bool booNegativo() override { return core_.booNegativo(); }
    bool booPositivo() override { return core_.booPositivo(); }
    int16_t intNum_Ceros_Izquierda() override { return core_.intNum_Ceros_Izquierda(); }
    bool booTiene_Signo() override { return core_.booTiene_Signo(); }
    void strValor(const Str& value) override { core_.strValor(value); }
    void strSeparadores_Decimales_Validos(const Str& value) override {
        core_.strSeparadores_Decimales_Validos(value);
    }
    Str strSeparadores_Decimales_Validos() override {
        return core_.strSeparadores_Decimales_Validos();
    }

  private:
    // Its zero-before-separator flag stays at its default, true.
    valcore::NumeroCore core_;
};

}  // namespace genlib
