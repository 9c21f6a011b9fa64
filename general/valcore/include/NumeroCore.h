// The number validator's logic, shared by the print module's clsValNumero
// and the general library's.  It reads a text as a signed decimal number: an
// optional sign in the first position, an integer part whose leading zeros
// are counted and dropped, an optional decimal separator out of a list of
// accepted characters, and a decimal part.  Thousands separators are never
// accepted in a text; grouping exists only on output (strEntero_con_miles).
// What differs between the two versions is in NumeroPolicy.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "clsValidacion.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace valcore {

struct NumeroPolicy {
    // Code that intError answers after a trapped run-time error.
    int16_t codigoEjecucion;
    // Put before the member's name in the titles of the error boxes.
    std::u16string_view prefijo;
    // Full title of the box of strEntero_con_miles.
    std::u16string_view tituloMiles;
};

class NumeroCore {
  public:
    explicit NumeroCore(const NumeroPolicy& policy);

    // Groups the significant integer digits by three from the right with
    // the first character of the argument between groups ("." when it is
    // missing, none when it is empty); "" unless the text is well-formed.
    std::u16string strEntero_con_miles(const rt::Variant& separador) const;

    int16_t intError() const;
    bool booVal_Correcto() const;
    bool booFmt_Correcto() const;
    std::u16string strValor() const;
    // A non-empty text that differs from the held one is analysed once.
    void strValor(const std::u16string& text);

    // While true a text may not begin with a decimal separator.  Setting it
    // does not analyse the held text again.
    bool booCeroObligatorio() const { return booCeroObligatorio_; }
    void booCeroObligatorio(bool value) { booCeroObligatorio_ = value; }

    // Characters accepted as decimal separator; "" accepts any non-digit
    // after the integer digits.  A change analyses the held text again.
    void strSeparadores_Decimales_Validos(const std::u16string& value);
    std::u16string strSeparadores_Decimales_Validos() const;

    // Parts: their empty value (0, false, "") unless the text is well-formed.
    bool booEs_Cero() const;
    bool booEs_Decimal() const;
    // The separator found, a blank when the number has none.
    std::u16string strSeparador_Decimal() const;
    double dblValor_Entero() const;
    double dblValor_Numerico() const;
    double dblValor_Decimal() const;
    std::u16string strValor_Entero() const;
    // "" also while no separator was found.
    std::u16string strValor_Decimal() const;
    int16_t intNum_Enteros() const;
    int16_t intNum_Decimales() const;
    // "" also while the text has no sign.
    std::u16string strSigno() const;
    bool booNegativo() const;
    bool booPositivo() const;
    int16_t intNum_Ceros_Izquierda() const;
    bool booTiene_Signo() const;

  private:
    void Iniciar_Propiedades();
    void Analizar();
    // The class error report: the box under the title, then the run-time code.
    void informar(const rt::ErrObject& e, const std::u16string& titulo) const;
    std::u16string titulo(std::u16string_view miembro) const;
    // A getter of a part: trapped with the report, empty value unless the
    // text is well-formed.
    template <class T, class Body>
    T parte(std::u16string_view miembro, T vacio, Body&& body) const;
    // A getter that ends silently with its empty value on a run-time error.
    template <class T, class Body>
    T silencioso(std::u16string_view miembro, T vacio, Body&& body) const;
    template <class Body>
    void informado(std::u16string_view miembro, Body&& body) const;

    NumeroPolicy policy_;
    // Mutable: the error report of a getter records its code in the state.
    mutable clsValidacion estado_;
    std::u16string strSeparadores_Decimales_Validos_ = u".,";
    bool booCeroObligatorio_ = true;
    bool booTiene_Signo_ = false;
    std::u16string strSigno_ = u" ";
    bool booPositivo_ = false;
    bool booNegativo_ = false;
    int16_t intNum_Ceros_Izquierda_ = 0;
    int16_t intNum_Enteros_ = 0;
    double dblValor_Entero_ = 0;
    std::u16string strValor_Entero_;
    bool booEs_Decimal_ = false;
    std::u16string strSeparador_Decimal_ = u" ";
    int16_t intNum_Decimales_ = 0;
    double dblValor_Decimal_ = 0;
    std::u16string strValor_Decimal_;
    bool booEs_Cero_ = false;
    double dblValor_Numerico_ = 0;
};

}  // namespace valcore
