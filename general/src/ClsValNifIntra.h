// The national part of an intra-community VAT number (what follows the
// two-letter country prefix) checked against the form its member state
// uses: the lengths allowed and whether only digits are.  No check digits
// are computed; each call checks the two texts afresh.
#pragma once

#include <span>
#include <string>

#include "SORVANTEK_GENLIB.h"

namespace genlib {

class ClsValNifIntra : public com::Implements<ClsValNifIntra, SORVANTEK_GENLIB::_ClsValNifIntra> {
  public:
    ClsValNifIntra();

    // False for a country code not in the table (Spain's among them),
    // compared exactly after trimming both texts.
    bool booValidarNifIntracomunitario() override;
    void strCodPais(const std::u16string& value) override;
    std::u16string strCodPais() override;
    void strNifIntraComunitario(const std::u16string& value) override;
    std::u16string strNifIntraComunitario() override;

  private:
    // Tries the allowed lengths in order; true at the first that passes.
    bool lengthCheck(const std::u16string& nif, bool digitsOnly, std::span<const int> lengths);
    bool ComprobarNumeroNif(const std::u16string& nif, int length);

    std::u16string strCodPais_;
    std::u16string strNifIntraComunitario_;
};

}  // namespace genlib
