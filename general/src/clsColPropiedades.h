// Typed reads over a keyed collection of property values that the caller
// sets and keeps owning; the object only reads it.
#pragma once

#include "SORVANTEK_GENLIB.h"

namespace genlib {

class clsColPropiedades : public com::Implements<clsColPropiedades, SORVANTEK_GENLIB::_clsColPropiedades> {
public:
    using Str = std::u16string;
    clsColPropiedades() = default;

    void colPropiedades(const rt::Ref<rt::Collection>& value) override;
    // Raises 91 without a collection, the lookup error for a missing key.
    rt::Variant Propiedad(const rt::Variant& p_varClave) override;
    Str strPropiedad(const rt::Variant& p_varClave) override;
    int32_t lngPropiedad(const rt::Variant& p_varClave) override;
    int16_t intPropiedad(const rt::Variant& p_varClave) override;
    rt::Currency curPropiedad(const rt::Variant& p_varClave) override;
    double dblPropiedad(const rt::Variant& p_varClave) override;
    bool booExiste(const rt::Variant& p_varClave, rt::Variant* p_varValor) override;
    bool booTieneValor(const rt::Variant& p_varClave, rt::Variant* p_varValor) override;

private:
    rt::Ref<rt::Collection> col_;
};

}  // namespace genlib
