/*
 * Validates a bank account entered as four parts: bank, branch, control digits and account number.
 * Each part setter goes through letPart to setPart, which stores the text, rebuilds the joined
 * account in whole_ and hands a changed part to checkPart. Once bank, branch and account are well
 * formed, the expected digits are calculated, and finalComparison sets the verdict if they equal
 * the typed ones. The parts may arrive in any order, because the comparison is tried again after a
 * change.
 */
#include "clsValBanco.h"

#include <utility>

#include "BancoCore.h"
#include "rt/error.h"
#include "rt/number.h"
#include "rt/text.h"
#include "ui/msgbox.h"
#include "valfaults.h"

namespace torvalen {

namespace {

// Lengths indexed by Part, so their order must follow that enumeration. They add up to a
// 20-character account.
constexpr int kAncho[4] = {4, 4, 2, 10};

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Members that end silently with their empty answer on a run-time error.
template <class R, class Body>
R quiet(R failValue, Body&& body) {
    return rt::trapLeave(std::move(failValue), std::forward<Body>(body));
}

template <class Body>
void quietStep(Body&& body) {
    rt::resume(std::forward<Body>(body));
}

}  // namespace

clsValBanco::clsValBanco() {
    for (int i = 0; i < 4; ++i) parts_[i].intTag(static_cast<int16_t>(i + 1));
}

// Runs from the trap handlers. Code 100 is stored outside the resume call that shows the box, and
// intError() reads it back later.
void clsValBanco::errorReport(const char16_t* title) const {
    const rt::ErrObject& e = rt::Err();
    rt::resume(
        [&] { ui::MsgBox(u"[" + rt::CStrNum(e.Number) + u"]:" + e.Description, 10, title); });
    whole_.intError(100);
}

void clsValBanco::booAutoFormato(bool value) {
    quietStep([&] { booAutoFormato_ = value; });
}

bool clsValBanco::booAutoFormato() const {
    return quiet(false, [&] { return booAutoFormato_; });
}

bool clsValBanco::booVal_Correcto() const {
    return rt::trapLeave(
        false,
        [&] {
            valcore::faults::check(u"ValBanco.Get_booVal_Correcto");
            return whole_.booValor_Correcto();
        },
        [&](const rt::ErrObject&) { errorReport(u"Get_booVal_Correcto"); });
}

bool clsValBanco::booFmt_Correcto() const {
    return rt::trapLeave(
        false,
        [&] {
            valcore::faults::check(u"ValBanco.Get_booFmt_Correcto");
            return whole_.booFormato_Correcto();
        },
        [&](const rt::ErrObject&) { errorReport(u"Get_booFmt_Correcto"); });
}

int16_t clsValBanco::intError() const {
    return quiet(int16_t(0), [&] { return whole_.intError(); });
}

std::u16string clsValBanco::strDigitos_Control() const {
    // Without computed_, digits left over from a failed calculation could be read as valid.
    return quiet(std::u16string(),
                 [&] { return computed_ ? strDigitos_Control_ : std::u16string(); });
}

void clsValBanco::strBanco(const std::u16string& value) {
    letPart(kBanco, value, u"ValBanco.Let_strBanco");
}
std::u16string clsValBanco::strBanco() const {
    return getPart(kBanco);
}
void clsValBanco::strSucursal(const std::u16string& value) {
    letPart(kSucursal, value, u"ValBanco.Let_strSucursal");
}
std::u16string clsValBanco::strSucursal() const {
    return getPart(kSucursal);
}
void clsValBanco::strControl(const std::u16string& value) {
    letPart(kControl, value, u"ValBanco.Let_strControl");
}
std::u16string clsValBanco::strControl() const {
    return getPart(kControl);
}
void clsValBanco::strCuenta(const std::u16string& value) {
    letPart(kCuenta, value, u"ValBanco.Let_strCuenta");
}
std::u16string clsValBanco::strCuenta() const {
    return getPart(kCuenta);
}

// Nothing is returned, so a caller learns the outcome from booFmt_Correcto, booVal_Correcto and
// intError.
void clsValBanco::letPart(Part part, const std::u16string& value, const char16_t* faultPoint) {
    quietStep([&] {
        valcore::faults::check(faultPoint);
        setPart(value, kAncho[part], part);
    });
}

std::u16string clsValBanco::getPart(Part part) const {
    return quiet(std::u16string(), [&] { return parts_[part].strValor(); });
}

void clsValBanco::resetComputed() {
    computed_ = false;
    strDigitos_Control_.clear();
}

// The joined account is rebuilt before checkPart runs, because checkPart and finalComparison set
// their marks on whole_ and these have to land on the new account.
void clsValBanco::setPart(const std::u16string& value, int width, Part part) {
    clsValidacion& state = parts_[part];
    std::u16string text = rt::Trim(value);
    const int len = rt::Len(text);
    // A bank of "49" becomes "0049". Empty text is not padded, or a missing part would look
    // entered; longer text is kept uncut and fails in checkPart.
    if (booAutoFormato_ && len >= 1 && len < width) text = rt::String(width - len, u'0') + text;

    // Read before strValor replaces the state, to tell a part being emptied from one that was not
    // held before.
    const bool wasHeld = state.booValor_Iniciado();
    state.strValor(text);

    bool allHeld = true, anyChanged = false;
    for (const clsValidacion& p : parts_) {
        allHeld = allHeld && p.booValor_Iniciado();
        anyChanged = anyChanged || p.booValor_Cambiado();
    }
    // New control digits alone also land here and drop the computed ones; checkPart calculates
    // them again if the new part is well formed.
    if (allHeld && anyChanged) {
        whole_.strValor(parts_[kBanco].strValor() + parts_[kSucursal].strValor() +
                        parts_[kControl].strValor() + parts_[kCuenta].strValor());
        resetComputed();
    } else if (wasHeld && !state.booValor_Iniciado()) {
        // A part taken away leaves no account: nothing of the earlier
        // verdict or digits may stand.
        whole_.strValor(std::u16string());
        resetComputed();
    } else if (part != kControl && state.booValor_Iniciado() && state.booValor_Cambiado()) {
        // The digits come from bank, branch and account; once one of them
        // changes, the old digits belong to another account.
        resetComputed();
    }

    // The flag is cleared after the check, so the next setter's scan does not count this change
    // again.
    if (state.booValor_Iniciado() && state.booValor_Cambiado()) {
        if (checkPart(part)) finalComparison();
        state.booValor_Cambiado(false);
    }
    if (whole_.booValor_Iniciado() && whole_.booValor_Cambiado()) whole_.booValor_Cambiado(false);
}

// Answers for the whole account, not the part: a valid bank entered first still gives false,
// because the other three are not yet well formed.
bool clsValBanco::checkPart(Part part) {
    clsValidacion& state = parts_[part];
    const std::u16string text = state.strValor();
    const int width = kAncho[part];
    if (rt::Len(text) > width) return false;
    // Text shorter than the width runs out inside the loop: "123" as a bank fails at p = 4.
    for (int p = 1; p <= width; ++p) {
        const std::u16string c = rt::Mid(text, p, 1);
        if (c.empty() || !isDigit(c[0])) return false;
    }
    // Zeros alone are refused for bank and account, while branch "0000" and control "00" pass.
    if ((part == kBanco || part == kCuenta) && text == rt::String(width, u'0')) return false;

    state.booFormato_Correcto(true);
    if (parts_[kBanco].booFormato_Correcto() && parts_[kSucursal].booFormato_Correcto() &&
        parts_[kCuenta].booFormato_Correcto()) {
        // A failed calculation gives false, so the later comparison sees empty text, which cannot
        // equal two typed digits.
        computed_ = Calcular_Digitos_control();
        if (parts_[kControl].booFormato_Correcto()) whole_.booFormato_Correcto(true);
    }
    return booFmt_Correcto();
}

bool clsValBanco::Calcular_Digitos_control() {
    return rt::trapLeave(
        false,
        [&] {
            valcore::faults::check(u"ValBanco.Calcular_Digitos_control");
            strDigitos_Control_ = valcore::digitosControlBanco(
                parts_[kBanco].strValor() + parts_[kSucursal].strValor(), parts_[kCuenta].strValor());
            return true;
        },
        [&](const rt::ErrObject&) { errorReport(u"Calcular_Digitos_control"); });
}

// Needs the format mark set by checkPart; on a mismatch it sets nothing.
bool clsValBanco::finalComparison() {
    if (whole_.booValor_Iniciado() && whole_.booFormato_Correcto() &&
        parts_[kControl].strValor() == strDigitos_Control()) {
        whole_.booValor_Correcto(true);
        return true;
    }
    return false;
}

}  // namespace torvalen
