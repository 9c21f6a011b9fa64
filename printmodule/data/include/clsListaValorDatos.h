// The values of one group: one clsValorDato per data item that has received
// a value, filed under the item counter's decimal text.  A list serves only
// the data master that first activated it.
#pragma once

#include <cstdint>
#include <string>

#include "clsValorDato.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsListaValorDatos : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsListaValorDatos() = default;

    // Activates an inactive list under a name that is not blank and draws
    // its five-digit key; false, changing nothing, otherwise.
    bool booActivar(const Str& p_strNombre);
    // The binding name; "" while inactive.
    Str strNombre() const { return m_strNombre; }
    // The key while active, "" otherwise.
    Str strClave() const { return booActivo() ? m_strClave : Str(); }
    // The value records; created when missing and p_booCrear is true.
    rt::Ref<rt::Collection> colValores(bool p_booCrear = false);
    // Records held while active; 0 when inactive or empty.
    int16_t intCount() const;
    bool booActivo() const { return !m_strNombre.empty(); }
    // Files a new empty record under the counter; none, silently, when the
    // counter already has one.
    rt::Ref<clsValorDato> objAddNuevoValorDato(int16_t p_intContador);
    // The record of the counter; none when inactive or when there is none.
    rt::Ref<clsValorDato> objValor_Contador(int16_t p_intContador) const;

private:
    Str m_strNombre;
    Str m_strClave;
    rt::Ref<rt::Collection> m_colValores;
};

}  // namespace torvalen
