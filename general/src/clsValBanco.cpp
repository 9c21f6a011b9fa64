#include "clsValBanco.h"

#include "BancoCore.h"
#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"
#include "valfaults.h"

namespace genlib {

namespace {

// The text as a whole number of at least width digits, as the number
// formatting writes it; a text that is no number stays as it is.  A
// formatting failure leaves the target untouched.
void storePart(std::u16string& target, const std::u16string& value, int width,
               const char16_t* step) {
    rt::resume([&] {
        valcore::faults::check(step);
        target =
            rt::IsNumeric(value) ? rt::Format(rt::CDbl(value), rt::String(width, u'0')) : value;
    });
}

}  // namespace

clsValBanco::clsValBanco() {
    strEntidad(u"0");
    strSucursal(u"0");
    strDC(u"0");
    strCuenta(u"0");
}

void clsValBanco::strEntidad(const std::u16string& value) {
    storePart(strEntidad_, value, 4, u"GenValBanco.Let_strEntidad");
}
void clsValBanco::strSucursal(const std::u16string& value) {
    storePart(strSucursal_, value, 4, u"GenValBanco.Let_strSucursal");
}
void clsValBanco::strDC(const std::u16string& value) {
    storePart(strDC_, value, 2, u"GenValBanco.Let_strDC");
}
void clsValBanco::strCuenta(const std::u16string& value) {
    storePart(strCuenta_, value, 10, u"GenValBanco.Let_strCuenta");
}

std::u16string clsValBanco::strEntidad() {
    return strEntidad_;
}
std::u16string clsValBanco::strSucursal() {
    return strSucursal_;
}
std::u16string clsValBanco::strDC() {
    return strDC_;
}
std::u16string clsValBanco::strCuenta() {
    return strCuenta_;
}

bool clsValBanco::booValidar() {
    // A leading number too large to read counts as no answer: false.
    return rt::trapLeave(false, [&] {
        if (rt::Val(strEntidad_) == 0 || rt::Val(strCuenta_) == 0) return false;
        return digitosControl() == strDC_;
    });
}

std::u16string clsValBanco::digitosControl() const {
    return rt::trapLeave(std::u16string(), [&] {
        valcore::faults::check(u"GenValBanco.digitosControl");
        // Only the first eight characters of bank and branch and the first
        // ten of the account count, whatever their stored lengths.
        return valcore::digitosControlBanco(strEntidad_ + strSucursal_, strCuenta_);
    });
}

}  // namespace genlib
