// The data types of TIP_KX.TAB, filed under their external key (compared
// without case) in table order, with a second index by alias.  The list owns
// its types.
#pragma once

#include <cstdint>
#include <string>

#include "clsTipoDato.h"
#include "rt/collection.h"
#include "rt/object.h"

namespace torvalen {

class clsTiposLista : public virtual rt::Object {
public:
    using Str = std::u16string;

    clsTiposLista() = default;
    // A type that outlives its list no longer points back at it.
    ~clsTiposLista() override;

    // Written by the output and print forms in place of the grouped marker;
    // both empty unless set.
    Str strTextoValorAgrupadoOut() const { return m_strTextoValorAgrupadoOut; }
    void strTextoValorAgrupadoOut(const Str& v) { m_strTextoValorAgrupadoOut = v; }
    Str strTextoValorAgrupadoImp() const { return m_strTextoValorAgrupadoImp; }
    void strTextoValorAgrupadoImp(const Str& v) { m_strTextoValorAgrupadoImp = v; }

    // Number of types; 0 before booIniciar.
    int16_t intCount() const;
    // The types, or none before booIniciar.
    rt::Ref<rt::Collection> colTipos() const { return m_colTipos; }
    // Loads the table from empty collections.  True when it was read to its
    // end, rows that could not be filed (a repeated key, box "AddTipo")
    // included; false when it cannot be opened or a number column does not
    // fit its width (box "booIniciar").
    bool booIniciar(const Str& p_strFichero);
    // The type of that external key, else of that alias; none without a
    // message when neither.
    rt::Ref<clsTipoDato> objTipo(const Str& p_strClave) const;
    // The type of that alias; none when there is none.
    rt::Ref<clsTipoDato> objTipoAlias(const Str& p_strAlias) const;

private:
    void AddTipo(const rt::Ref<clsTipoDato>& tipo);
    void soltarTipos();

    Str m_strTextoValorAgrupadoOut;
    Str m_strTextoValorAgrupadoImp;
    rt::Ref<rt::Collection> m_colTipos;
    // Alias -> external key.
    rt::Ref<rt::Collection> m_colAlias;
};

}  // namespace torvalen
