// Spanish bank account code (CCC) given in its four parts: bank (4 digits),
// branch (4), control digits (2) and account number (10).  Each part is
// checked when it is given; once all four are held the control digits are
// computed from bank, branch and account and compared with the control part.
//
// The whole account is well-formed when every part has exactly its number of
// digits and neither bank nor account is all zeros, and valid when the
// control part also equals the computed digits.  Faults of the parts show
// nothing and set no code; intError is 100 after a run-time error.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "clsValidacion.h"

namespace torvalen {

class clsValBanco {
  public:
    clsValBanco();

    // When set, a part shorter than its width is filled with zeros in front;
    // parts already held are not checked again.
    void booAutoFormato(bool value);
    bool booAutoFormato() const;
    bool booVal_Correcto() const;
    bool booFmt_Correcto() const;
    void strBanco(const std::u16string& value);
    std::u16string strBanco() const;
    // The digits computed from the current bank, branch and account, or ""
    // while there are none.
    std::u16string strDigitos_Control() const;
    int16_t intError() const;
    void strSucursal(const std::u16string& value);
    std::u16string strSucursal() const;
    void strControl(const std::u16string& value);
    std::u16string strControl() const;
    void strCuenta(const std::u16string& value);
    std::u16string strCuenta() const;

  private:
    enum Part { kBanco = 0, kSucursal = 1, kControl = 2, kCuenta = 3 };

    // A part's setter and getter: on a run-time error the setter ends
    // silently and the getter answers "".
    void letPart(Part part, const std::u16string& value, const char16_t* faultPoint);
    std::u16string getPart(Part part) const;
    void setPart(const std::u16string& text, int width, Part part);
    bool checkPart(Part part);
    bool Calcular_Digitos_control();
    bool finalComparison();
    void resetComputed();
    // Shows the class error box and records the run-time code in the whole.
    void errorReport(const char16_t* title) const;

    // Whole account: its text is the four parts joined.  Mutable because the
    // error report of a getter records its code here.
    mutable clsValidacion whole_;
    bool booAutoFormato_ = false;
    std::array<clsValidacion, 4> parts_;
    bool computed_ = false;
    std::u16string strDigitos_Control_;
};

}  // namespace torvalen
