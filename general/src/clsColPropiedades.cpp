/*
 * Reads typed values out of a collection shared with the caller. The typed getters go through
 * booTieneValor, which relies on booExiste to turn a failed lookup into false; Propiedad alone
 * lets the error out. A collection must be set first, or the getters answer their defaults.
 */
#include "clsColPropiedades.h"

#include "rt/error.h"

namespace genlib {

void clsColPropiedades::colPropiedades(const rt::Ref<rt::Collection>& value) { col_ = value; }

rt::Variant clsColPropiedades::Propiedad(const rt::Variant& p_varClave) {
    if (!col_) rt::raise(91);
    return col_->Item(p_varClave);
}

std::u16string clsColPropiedades::strPropiedad(const rt::Variant& p_varClave) {
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toStr() : Str();
}

int32_t clsColPropiedades::lngPropiedad(const rt::Variant& p_varClave) {
    rt::Variant v;
    // 0 may mean a missing key or a stored 0; booTieneValor tells them apart. The conversion runs
    // outside the trap, so its errors reach the caller.
    return booTieneValor(p_varClave, &v) ? v.toLong() : 0;
}

int16_t clsColPropiedades::intPropiedad(const rt::Variant& p_varClave) {
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toInt() : int16_t(0);
}

rt::Currency clsColPropiedades::curPropiedad(const rt::Variant& p_varClave) {
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toCurrency() : rt::Currency();
}

double clsColPropiedades::dblPropiedad(const rt::Variant& p_varClave) {
    rt::Variant v;
    return booTieneValor(p_varClave, &v) ? v.toDouble() : 0.0;
}

bool clsColPropiedades::booExiste(const rt::Variant& p_varClave, rt::Variant* p_varValor) {
    if (!col_) return false;
    return rt::trapLeave(false, [&] {
        rt::Variant v = col_->Item(p_varClave);
        // Written only after the lookup succeeded, so a failure leaves the caller's variable
        // untouched.
        if (p_varValor) *p_varValor = std::move(v);
        return true;
    });
}

bool clsColPropiedades::booTieneValor(const rt::Variant& p_varClave, rt::Variant* p_varValor) {
    rt::Variant v;
    // A key holding Empty or Null exists for booExiste but has no value here.
    if (!booExiste(p_varClave, &v) || v.IsEmpty() || v.IsNull()) return false;
    if (p_varValor) *p_varValor = std::move(v);
    return true;
}

}  // namespace genlib
