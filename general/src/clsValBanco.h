// Spanish bank account code (CCC) in its four parts: bank, branch, control
// digits and account number.  booValidar computes the control digits from
// bank, branch and account and compares them with the ones given.  Keeps no
// validation state, has no error code and shows nothing.
#pragma once

#include <string>

#include "SORVANTEK_GENLIB.h"

namespace genlib {

class clsValBanco : public com::Implements<clsValBanco, SORVANTEK_GENLIB::_clsValBanco> {
  public:
    clsValBanco();

    // Each part is stored as a whole number with zeros in front up to its
    // width (4, 4, 2, 10); a text that is not a number is stored unchanged.
    void strEntidad(const std::u16string& value) override;
    void strSucursal(const std::u16string& value) override;
    void strDC(const std::u16string& value) override;
    void strCuenta(const std::u16string& value) override;
    std::u16string strEntidad() override;
    std::u16string strSucursal() override;
    std::u16string strDC() override;
    std::u16string strCuenta() override;
    // Whether the control digits given match bank, branch and account.
    bool booValidar() override;

  private:
    // The two control digits, "" when they cannot be computed.
    std::u16string digitosControl() const;

    std::u16string strEntidad_;
    std::u16string strSucursal_;
    std::u16string strDC_;
    std::u16string strCuenta_;
};

}  // namespace genlib
