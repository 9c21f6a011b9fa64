#include "clsValBanco.h"

#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"
#include "valfaults.h"

namespace genlib {

namespace {

// 2 to the power (position - 1) modulo 11, positions 1 to 10.
constexpr int kPeso[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};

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

// The value of the character at a 1-based position: 0 for anything but a
// digit and for a position past the end.
int digitAt(const std::u16string& s, int position) {
    const std::u16string c = rt::Mid(s, position, 1);
    return (!c.empty() && c[0] >= u'0' && c[0] <= u'9') ? c[0] - u'0' : 0;
}

char16_t controlDigit(int sum) {
    int d = 11 - sum % 11;
    if (d == 10) d = 1;
    if (d == 11) d = 0;
    return static_cast<char16_t>(u'0' + d);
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
        const std::u16string oficina = strEntidad_ + strSucursal_;
        int sum = 0;
        for (int p = 8; p >= 1; --p) sum += digitAt(oficina, p) * kPeso[p + 1];
        const char16_t first = controlDigit(sum);
        sum = 0;
        for (int p = 10; p >= 1; --p) sum += digitAt(strCuenta_, p) * kPeso[p - 1];
        return std::u16string{first, controlDigit(sum)};
    });
}

}  // namespace genlib
