// The values of one data item within one value list: one text per sub-item
// (0, 1, 2 ...) and the main value, which is the value of sub-item 0 or, once
// there are several, their merge by the item's memory type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "clsTipoDato.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsValorDato : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsValorDato() = default;

    // Values held; 0 before the first store.
    int16_t intNumValores() const;
    // The list of values (sub-item i at position i + 1); created when
    // missing and p_booCrear is true, else none while missing.
    rt::Ref<rt::Collection> colStrValores(bool p_booCrear = false);
    // Without a sub-item the main value; with one, that sub-item's value, ""
    // when there is none at that position.
    Str strValor(std::optional<int16_t> p_intSubPartida = std::nullopt) const;
    bool booTieneValor() const { return intNumValores() > 0; }
    // Stores a value at the sub-item (0 when missing), filling the positions
    // before it with "".  The unique flag, when missing true exactly for
    // sub-item 0, makes the value the main value; with several values the
    // main value is the memory type's merge.  0 stored as new, 2 replaced a
    // value, 200 a run-time error (what was done before it stays).
    int16_t intAddValor(const Str& p_strValor, const clsTipoDato* p_objTipo_Mem,
                        int16_t p_intSubPartida = 0, std::optional<bool> p_booUnico = std::nullopt);
    // Main value "" and all values dropped.
    void Vaciar();

private:
    Str m_strValor;
    rt::Ref<rt::Collection> m_colStrValores;
};

}  // namespace torvalen
